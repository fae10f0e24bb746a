/*
 * Binds the layout's handler names to the program's routines and runs its whole life. The run time
 * gets the handler table first, then the floating-point unit is reset, globals set up, the exit
 * routine registered and the start window loaded, and the message loop runs until a quit. Every
 * handler returns no result.
 */
#include "program/program.h"

#include <array>

#include "app/runtime.h"
#include "calc/arithmetic.h"
#include "calc/calculate.h"
#include "link/website.h"

namespace pelorin {
namespace {

HandlerResult WindowCreated(std::span<const std::uint32_t>) {
  OnWindowCreated();
  return std::nullopt;
}

HandlerResult CalculateClicked(std::span<const std::uint32_t>) {
  OnCalculateClicked();
  return std::nullopt;
}

HandlerResult BannerMouseDown(std::span<const std::uint32_t> arguments) {
  // A missing argument reads as 0, so an event that passes only two numbers calls
  // OnBannerMouseDown(a, b, 0).
  auto argument = [&](std::size_t i) { return i < arguments.size() ? arguments[i] : 0u; };
  OnBannerMouseDown(argument(0), argument(1), argument(2));
  return std::nullopt;
}

constexpr std::array kHandlers{
    NamedHandler{"OnWindowCreated", WindowCreated},
    NamedHandler{"OnCalculateClicked", CalculateClicked},
    NamedHandler{"OnBannerMouseDown", BannerMouseDown},
};

}  // namespace

std::span<const NamedHandler> ProgramHandlers() { return kHandlers; }

void InitGlobals() {
  // The program keeps no program-wide data.
}

void OnProgramExit() {
  // Nothing to tidy up: the program writes nothing and holds nothing of its own.
}

int ProgramMain() {
  // The handler table is handed over before any window is loaded, so that the names the start
  // window's layout uses can be found.
  InitializeRuntime(ProgramHandlers());
  ResetFloatingPointUnit();
  InitGlobals();
  RegisterExitRoutine(OnProgramExit);
  LoadStartWindow(kStartWindow);
  RunMessageLoop();
  return 0;
}

}  // namespace pelorin

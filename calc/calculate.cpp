// The calculate command: (N - 1) x 10 + (P / 720 truncated toward zero).
//
// Every intermediate value travels through the input boxes as text: each step reads a box,
// computes, and writes its result back for the next step to read. This fixes the order of the
// boxes' change events and cuts each intermediate value to what NumberToText writes.
#include "calc/calculate.h"

#include "app/layout.h"
#include "app/runtime.h"
#include "calc/arithmetic.h"
#include "calc/number_text.h"

namespace pelorin {
namespace {

constexpr char kOne[] = "1";
constexpr char kTen[] = " 10";
constexpr char kDivisor[] = " 720";
constexpr char kZero[] = "0";

MaybeText ReadBox(ControlNumber box) {
  return ReadControlText(kStartWindow, box, kTextProperty, kWholeValue);
}

void WriteBox(ControlNumber box, const MaybeText& text) {
  WriteControlText(kStartWindow, box, kTextProperty, kWholeValue, text);
}

bool IsEmpty(MaybeText text) {
  bool empty = CompareText(text, GbkText()) == 0;
  ReleaseText(std::move(text));
  return empty;
}

double ReadNumber(ControlNumber box) {
  MaybeText text = ReadBox(box);
  double value = TextToNumber(text ? std::string_view(*text) : std::string_view());
  ReleaseText(std::move(text));
  return value;
}

void WriteNumber(ControlNumber box, double value) {
  MaybeText text = NumberToText(value);
  WriteBox(box, text);
  ReleaseText(std::move(text));
}

}  // namespace

void OnCalculateClicked() {
  using namespace control;
  if (IsEmpty(ReadBox(kEditBox1)) || IsEmpty(ReadBox(kEditBox2))) {
    ShowMessageBox(GbkFromUtf8("请输入计算的文件名.图片代码"), 0, GbkFromUtf8("出错了....."));
    return;
  }
  WriteNumber(kEditBox1, Subtract(ReadNumber(kEditBox1), TextToNumber(kOne)));
  WriteNumber(kEditBox1, Multiply(ReadNumber(kEditBox1), TextToNumber(kTen)));
  WriteNumber(kEditBox2, IntegerDivide(ReadNumber(kEditBox2), TextToNumber(kDivisor)));
  double archivePart = ReadNumber(kEditBox1);
  double picturePart = ReadNumber(kEditBox2);
  WriteNumber(kEditBox3, Add(archivePart, picturePart));
  WriteBox(kEditBox2, GbkText(kZero));
  WriteBox(kEditBox1, GbkText(kZero));
}

}  // namespace pelorin

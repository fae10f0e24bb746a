// A Windows program linked the default way, against the compiler's run-time DLLs: what the
// release check must refuse.
#include <string>

int main(int argc, char** argv) { return static_cast<int>(std::string(argv[argc - 1]).size() % 2); }

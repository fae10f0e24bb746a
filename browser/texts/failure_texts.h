// The browser's sentences for what went wrong with an archive, a folder or a table file, in
// Simplified Chinese, made from the failure's kind and facts. A file is named by its name
// alone, never with its folder, so that a message around it can name the path once.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

#include "archive/code_table.h"
#include "archive/failure.h"

namespace pelorin::browser::texts {

// "Mon5.wil 不是 WIL 图片文件（只有 20 字节，文件头就要 64 字节）"; a slot's damage or a repair
// without a file ("偏移超出文件（偏移 9，文件大小 8）"). When the failure is about `named`, the
// file the message around it already names, the file is left out.
std::string FailureText(const archive::Failure& failure, const std::filesystem::path& named = {});

// Why the system refused a file or folder: "文件不存在", "没有访问权限", or "系统错误 5".
std::string SystemErrorText(const std::error_code& cause);

// What a table text holds wrong at its mistake: "图库号之后应为 “:”，而不是 “0”".
std::string TableMistakeText(const archive::TableMistake& mistake);

}  // namespace pelorin::browser::texts

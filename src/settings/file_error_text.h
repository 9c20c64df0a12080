#pragma once
// Why the last file operation of this thread failed, in a few words that end a message such as
// "cannot write <path>: permission denied": errno on POSIX, GetLastError() on Windows. The platform
// seam of every file message.

#include <string>

std::string LastFileErrorText();

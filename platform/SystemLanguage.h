#pragma once
// The languages the system asks for, as BCP 47 tags, most wanted first.

#include <string>
#include <vector>

namespace fd {

// A POSIX locale name ("pt_BR.UTF-8@euro") as a tag ("pt-BR"); empty for "C", "POSIX" or
// nothing.
std::string localeTag(const std::string& locale);

// The locale that decides the messages' language: LC_ALL, else LC_MESSAGES, else LANG (the
// first that is set and not empty), as a list of at most one tag.
std::vector<std::string> localeLanguages(const char* lcAll, const char* lcMessages, const char* lang);

// The same, read from this process's environment.
std::vector<std::string> environmentLanguages();

} // namespace fd

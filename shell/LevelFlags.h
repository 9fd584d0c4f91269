#pragma once
// A level's flags and fields, declared once by their game names, so that a name that is not
// declared fails with that name instead of reading as false.
//
// A family is a stem with its declared numbers: FlagFamily use{"level 2", "use", {1, 2, 9}}
// holds use1, use2 and use9, and use[9] is use9; use[3] throws UndeclaredName. Single flags
// and integer fields are added by name to the level's LevelFlags, which looks any of them up
// by its game name ("use9", "gamestart", "gcout") for scripts, tables and tests.
#include <deque>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace fd {

// A flag or field name that its level does not declare.
struct UndeclaredName : std::logic_error {
    using std::logic_error::logic_error;
};

// Numbers for a family's declaration: single numbers and ranges, {1, 2, span(5, 9)}.
struct FlagNumbers {
    FlagNumbers() = default;
    FlagNumbers(std::initializer_list<int> ns) : numbers(ns) {}
    FlagNumbers(std::vector<int> ns) : numbers(std::move(ns)) {}
    FlagNumbers& operator+=(const FlagNumbers& more);
    std::vector<int> numbers;
};
// from ... to, both included.
FlagNumbers span(int from, int to);
FlagNumbers operator+(FlagNumbers a, const FlagNumbers& b);

class FlagFamily {
  public:
    FlagFamily(std::string owner, std::string stem, const FlagNumbers& declared);
    bool& operator[](int n);
    bool operator[](int n) const;
    bool declared(int n) const { return n >= 0 && size_t(n) < declared_.size() && declared_[size_t(n)]; }
    const std::string& stem() const { return stem_; }
    const std::vector<int>& numbers() const { return numbers_; }
    bool any() const;
    // The flag's game name, "use9".
    std::string name(int n) const { return stem_ + std::to_string(n); }

  private:
    [[noreturn]] void undeclared(int n) const;
    std::string owner_, stem_;
    std::vector<int> numbers_;
    std::vector<bool> declared_;
    std::deque<bool> values_; // a deque hands out real bool references
};

class LevelFlags {
  public:
    // `owner` names the level in errors ("level 3").
    explicit LevelFlags(std::string owner) : owner_(std::move(owner)) {}
    LevelFlags(const LevelFlags&) = delete;
    LevelFlags& operator=(const LevelFlags&) = delete;

    // The registered objects belong to the level and outlive this table.
    void add(FlagFamily& family);
    void add(std::string name, bool& flag);
    void addField(std::string name, int& field);
    void addField(std::string name, std::string& field);
    // A field holding a timer's id: it reads "0" when none was set, else "running" or
    // "stopped", since the id itself differs from one run of the game to the next.
    void addTimer(std::string name, int& timerId);

    // The flag by its game name; null when it is not declared.
    bool* find(const std::string& name) const;
    bool declared(const std::string& name) const { return find(name) != nullptr; }
    // The flag by its game name; throws UndeclaredName naming it and the level.
    bool& at(const std::string& name) const;
    // A flag ("true"/"false") or field by its game name, as the scripts read it.
    std::optional<std::string> text(const std::string& name) const;
    const std::string& owner() const { return owner_; }
    // Every declared name, families first: what a level's state is made of.
    std::vector<std::string> names() const;
    [[noreturn]] void undeclared(const std::string& name) const;

  private:
    std::string owner_;
    std::vector<FlagFamily*> families_;
    std::vector<std::pair<std::string, bool*>> singles_;
    std::vector<std::pair<std::string, int*>> fields_;
    std::vector<std::pair<std::string, std::string*>> texts_;
    std::vector<std::pair<std::string, int*>> timers_;
};

} // namespace fd

/*
 * Keeps a table from method name to a list of type-erased invokers and dispatches calls through
 * it. An object-wide send walks the components and hands each one to the single-component call,
 * which tries the invokers stored under that name. An invoker reports whether the component was of
 * its type, and those answers are combined into the result. The conversions at the end turn the
 * variant argument into the parameter type a method takes.
 */
#include "platform/core/Messages.h"

#include "platform/core/SceneObject.h"

#include <charconv>
#include <map>

namespace {
// A function-local static is built on first use, so registrations run by static initialisers in
// other source files find a constructed table. The transparent comparator lets find take a
// string_view without building a string.
std::map<std::string, std::vector<Messages::Invoker>, std::less<>>& table() {
    static std::map<std::string, std::vector<Messages::Invoker>, std::less<>> t;
    return t;
}

template <class N>
N parse(const std::string& s) {
    // Stays zero when the text does not start with a number, because from_chars then leaves it
    // untouched. Trailing text is ignored, so "12abc" gives 12.
    N value{};
    std::from_chars(s.data(), s.data() + s.size(), value);
    return value;
}
}  // namespace

namespace Messages {
void addInvoker(std::string name, Invoker invoker) {
    table()[std::move(name)].push_back(std::move(invoker));
}

bool call(Component& target, std::string_view name, const MessageArg& arg) {
    auto it = table().find(name);
    if (it == table().end()) return false;
    bool any = false;
    // The invoke stands left of the ||, so an earlier match never short-circuits a later invoker
    // of the same name.
    for (auto& invoke : it->second)
        any = invoke(target, arg) || any;
    return any;
}

bool send(SceneObject& target, std::string_view name, const MessageArg& arg) {
    bool any = false;
    // A receiver may add or remove components; walk by index over what is there now.
    const auto& components = target.components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component& c = *components[i];
        if (!c.destroyPending()) any = call(c, name, arg) || any;
    }
    return any;
}

bool known(std::string_view name) {
    return table().find(name) != table().end();
}
}  // namespace Messages

template <>
std::string Messages::convert<std::string>(const MessageArg& arg) {
    if (auto* s = std::get_if<std::string>(&arg)) return *s;
    if (auto* i = std::get_if<int>(&arg)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&arg)) return fmt::format("{}", *f);
    if (auto* b = std::get_if<bool>(&arg)) return *b ? "true" : "false";
    return {};
}
template <>
int Messages::convert<int>(const MessageArg& arg) {
    if (auto* i = std::get_if<int>(&arg)) return *i;
    // The cast truncates toward zero: 2.9 becomes 2 and -2.9 becomes -2.
    if (auto* f = std::get_if<float>(&arg)) return static_cast<int>(*f);
    if (auto* b = std::get_if<bool>(&arg)) return *b ? 1 : 0;
    if (auto* s = std::get_if<std::string>(&arg)) return parse<int>(*s);
    return 0;
}
template <>
float Messages::convert<float>(const MessageArg& arg) {
    if (auto* f = std::get_if<float>(&arg)) return *f;
    if (auto* i = std::get_if<int>(&arg)) return static_cast<float>(*i);
    if (auto* b = std::get_if<bool>(&arg)) return *b ? 1.0f : 0.0f;
    if (auto* s = std::get_if<std::string>(&arg)) return parse<float>(*s);
    return 0;
}
template <>
bool Messages::convert<bool>(const MessageArg& arg) {
    if (auto* b = std::get_if<bool>(&arg)) return *b;
    if (auto* i = std::get_if<int>(&arg)) return *i != 0;
    if (auto* f = std::get_if<float>(&arg)) return *f != 0;
    if (auto* s = std::get_if<std::string>(&arg)) return *s == "true" || *s == "True" || *s == "1";
    return false;
}

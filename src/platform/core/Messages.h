#pragma once
// Named methods that content may call: animation events and UI button bindings reach the
// game's components through these. Everything else calls methods directly.
//
//   REGISTER_MESSAGE(GamePlayMenuBtnClick, AnEvent);   // void AnEvent(const std::string&)
//   Messages::send(object, "AnEvent", std::string("ClosePause"));
#include "platform/core/Component.h"

#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

class SceneObject;

using MessageArg = std::variant<std::monostate, std::string, int, float, bool>;

namespace Messages {
using Invoker = std::function<bool(Component&, const MessageArg&)>;

void addInvoker(std::string name, Invoker invoker);

// Calls the named method on every component of the object that has it; false when none had.
bool send(SceneObject& target, std::string_view name, const MessageArg& arg = {});
// Calls it on this component only.
bool call(Component& target, std::string_view name, const MessageArg& arg = {});
// Whether any registered type has a method of this name (content checks use it).
bool known(std::string_view name);

// The argument as the method's parameter type; numbers parse from text and back.
template <class P>
P convert(const MessageArg& arg);

template <class T>
void add(std::string name, void (T::*fn)()) {
    addInvoker(std::move(name), [fn](Component& c, const MessageArg&) {
        auto* t = dynamic_cast<T*>(&c);
        if (t) (t->*fn)();
        return t != nullptr;
    });
}
template <class T, class P>
void add(std::string name, void (T::*fn)(P)) {
    using Arg = std::remove_cvref_t<P>;
    addInvoker(std::move(name), [fn](Component& c, const MessageArg& arg) {
        auto* t = dynamic_cast<T*>(&c);
        if (t) (t->*fn)(convert<Arg>(arg));
        return t != nullptr;
    });
}
}  // namespace Messages

template <>
std::string Messages::convert<std::string>(const MessageArg& arg);
template <>
int Messages::convert<int>(const MessageArg& arg);
template <>
float Messages::convert<float>(const MessageArg& arg);
template <>
bool Messages::convert<bool>(const MessageArg& arg);

#define REGISTER_MESSAGE(T, method)                                                              \
    namespace {                                                                                  \
    const bool TORMEVIK_CONCAT(message_, __LINE__) = (Messages::add(#method, &T::method), true); \
    }

/*
 * Registers four EventSpy messages, so clip events such as "AnEvent" reach it.
 */
#include "AnimTestKit.h"

#include "platform/core/Messages.h"

REGISTER_MESSAGE(EventSpy, AnEvent)
REGISTER_MESSAGE(EventSpy, Count)
REGISTER_MESSAGE(EventSpy, Die)
REGISTER_MESSAGE(EventSpy, Hide)

/*
 * Supplies the default for a stop: a handler that blocks the worker must override onStop().
 */
#include "CPJSwitcherHandler.h"

CPJSwitcherHandler::~CPJSwitcherHandler() = default;

void CPJSwitcherHandler::onStop() {}

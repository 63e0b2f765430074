// The one place where errors leave the form's handlers.
#pragma once

#include <QObject>
#include <exception>

#include "ui/application/application.h"

namespace quorvix::ui {

// Runs a handler; whatever it throws goes to the application's error box
// instead of unwinding through Qt's event loop, which does not allow it.
template <class Handler>
void RunHandler(Handler&& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    ShowException(error);
  }
}

// Connects `signal` of `sender` to `handler` of `form` through RunHandler.
// Every handler of the form is bound this way.
template <class Sender, class Signal, class Form>
void Bind(Sender* sender, Signal signal, Form* form, void (Form::*handler)()) {
  QObject::connect(sender, signal, form,
                   [form, handler] { RunHandler([form, handler] { (form->*handler)(); }); });
}

}  // namespace quorvix::ui

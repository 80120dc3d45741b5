// The windows the program shows, one implementation per platform. Each is
// modal, built when shown and destroyed before its function returns. A window
// that cannot be built or shown raises an error, which no guard catches.
#pragma once

#include <string>

namespace levelswap::ui {

// Shows the set prompt: caption as its title, the prompt line and a field
// holding initialText, all selected. Returns the field's text on OK and
// initialText on every other way of closing.
std::string ShowSetPrompt(const std::string& caption, const std::string& prompt,
                          const std::string& initialText);

// Shows the failure message, titled with the application title, and returns
// once the user has dismissed it, however that was done.
void ShowFailureMessage(const std::string& text);

// Says what made a run fail, after the failure message, where saying it
// costs nothing: on standard error on Linux, as "levelswap: CAUSE"; nowhere
// on Windows, whose program has no console.
void TellCause(const std::string& cause);

// Says a line after a run's last word, as it stands, where saying it costs
// nothing: on standard error on Linux; nowhere on Windows.
void TellAfterword(const std::string& line);

// Shows the uncaught-error report box: title, text, a stop icon and one OK
// button; returns once dismissed, however that was done.
void ShowErrorReportBox(const std::string& title, const std::string& text);

// Tears down whatever the windows above set up (an application window, a
// toolkit); does nothing when no window was ever shown.
void ReleaseDialogs();

}  // namespace levelswap::ui

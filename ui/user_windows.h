// The windows the switch run shows, one implementation per platform.
#pragma once

#include <string>

namespace levelswap::ui {

// Shows the modal set prompt: caption as its title, the prompt line and a
// field holding initialText, all selected. Returns the field's text on OK and
// initialText on every other way of closing. Raises when no window can be
// built or shown.
std::string ShowSetPrompt(const std::string& caption, const std::string& prompt,
                          const std::string& initialText);

// Shows the modal failure message, titled with the application title, and
// returns once the user has dismissed it, however that was done.
void ShowFailureMessage(const std::string& text);

}  // namespace levelswap::ui

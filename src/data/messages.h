#pragma once
// What the data layer asks the front end to show. The desktop program turns
// these into message boxes; the command line prints them.

#include <QString>

#include <stdexcept>
#include <vector>

namespace sicom {

struct UserMessage {
    enum class Icon { Information, Warning, Error, Question };
    QString caption;
    Icon icon = Icon::Information;
    QString text;               // line breaks as "\n"
    bool endsProgram = false;   // the program must end once the message is shown
};

// An error that must reach the user as one or more messages.
class UserMessageError : public std::runtime_error {
public:
    explicit UserMessageError(UserMessage m)
        : std::runtime_error(m.text.toStdString()), messages_{std::move(m)} {}
    explicit UserMessageError(std::vector<UserMessage> ms)
        : std::runtime_error(ms.empty() ? std::string() : ms.front().text.toStdString()), messages_(std::move(ms)) {}
    const std::vector<UserMessage>& messages() const { return messages_; }
private:
    std::vector<UserMessage> messages_;
};

} // namespace sicom

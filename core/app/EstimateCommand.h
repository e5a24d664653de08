#pragma once
// The backup page's estimate command: how many discs the job needs. The estimate and its
// disc analysis come with the job's dialogs; until then the command says plainly that it
// is not available yet.

#include <QString>

namespace core {

class MessagePrompt;

class EstimateCommand {
public:
    virtual ~EstimateCommand() = default;
    virtual void pbEstimate_Click() = 0;
};

class UnavailableEstimate final : public EstimateCommand {
public:
    UnavailableEstimate(MessagePrompt& prompt, const QString& title)
        : prompt_(prompt), title_(title) {}

    void pbEstimate_Click() override;

private:
    MessagePrompt& prompt_;
    QString title_;
};

} // namespace core

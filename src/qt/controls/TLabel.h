#pragma once
// A label shown from its text model (a range label the value edit control writes).

#include "presenter/FieldModels.h"

#include <QLabel>

#include <memory>

class TLabel : public QLabel, private TTextView {
    Q_OBJECT
public:
    explicit TLabel(const QString& in_text, QWidget* in_parent = nullptr);
    // A label that shows ref_model.
    explicit TLabel(TTextModel& ref_model, QWidget* in_parent = nullptr);
    ~TLabel() override;

    TTextModel& Model() { return m_model; }

private:
    // A label whose buddy it describes (a range label) keeps the buddy's description its text.
    void ShowText(const std::string& in_text) override
    {
        setText(QString::fromStdString(in_text));
        if (buddy()) buddy()->setAccessibleDescription(text());
    }

    std::unique_ptr<TTextModel> m_ownModel; // none when the control shows another's model
    TTextModel& m_model;
};

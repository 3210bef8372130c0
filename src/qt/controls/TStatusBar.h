#pragma once
// A status bar in simple mode: one text over its whole width, shown from its model.

#include "presenter/FieldModels.h"

#include <QStatusBar>

#include <memory>

class QLabel;

class TStatusBar : public QStatusBar, private TTextView {
    Q_OBJECT
public:
    explicit TStatusBar(QWidget* in_parent = nullptr);
    // A status bar that shows ref_model.
    explicit TStatusBar(TTextModel& ref_model, QWidget* in_parent = nullptr);
    ~TStatusBar() override;

    TTextModel& Model() { return m_model; }
    QString SimpleText() const { return QString::fromStdString(m_model.Text()); }
    void SetSimpleText(const QString& in_text) { m_model.SetText(in_text.toStdString()); }

private:
    void ShowText(const std::string& in_text) override;

    QLabel* m_text;
    std::unique_ptr<TTextModel> m_ownModel; // none when the control shows another's model
    TTextModel& m_model;
};

#pragma once
// A label shown from its text model (a range label the value edit control writes).

#include "presenter/FieldModels.h"

#include <QLabel>

class TLabel : public QLabel, private TTextView {
    Q_OBJECT
public:
    explicit TLabel(const QString& in_text, QWidget* in_parent = nullptr);

    TTextModel& Model() { return m_model; }

private:
    void ShowText(const std::string& in_text) override { setText(QString::fromStdString(in_text)); }

    TTextModel m_model;
};

#pragma once
// A status bar in simple mode: one text over its whole width.

#include <QStatusBar>

class QLabel;

class TStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit TStatusBar(QWidget* in_parent = nullptr);

    QString SimpleText() const;
    void SetSimpleText(const QString& in_text);

private:
    QLabel* m_text;
};

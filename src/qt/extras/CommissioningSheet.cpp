#include "CommissioningSheet.h"

#include "FileAccess.h"
#include "QtTexts.h"
#include "SettingsFields.h"
#include "WordTexts.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextOption>
#include <QtMath>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

QString FromStd(const std::string& in_text) { return QString::fromStdString(in_text); }

// Paints the sheet top-down on one page; distances in millimetres.
class TSheetPainter {
public:
    TSheetPainter(QPdfWriter& ref_writer, const TSheetContent& in_content)
        : m_painter(&ref_writer), m_content(in_content), m_dotsPerMm(ref_writer.resolution() / 25.4),
          m_width(ref_writer.width())
    {
        m_family = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }

    void Paint()
    {
        Title();
        Port();
        Fields();
        Words();
        Notes();
        Signature();
        m_painter.end();
    }

private:
    int Mm(double in_mm) const { return qRound(in_mm * m_dotsPerMm); }

    void SetFont(int in_points, bool in_bold = false)
    {
        QFont font(m_family);
        font.setPointSize(in_points);
        font.setBold(in_bold);
        m_painter.setFont(font);
    }

    // One line of text at column in_leftMm (from the left margin), in_widthMm wide.
    void Text(double in_leftMm, double in_widthMm, const QString& in_text, Qt::Alignment in_align = Qt::AlignLeft)
    {
        m_painter.drawText(QRect(Mm(in_leftMm), m_y, Mm(in_widthMm), Mm(m_lineMm)),
                           int(in_align | Qt::AlignVCenter) | Qt::TextSingleLine, in_text);
    }

    // A label and its text in the column from in_textLeftMm to the right margin. A long
    // text (a port's path, a file name) wraps within the column, between words where it
    // can and anywhere where it must, and the next line starts below it.
    void Row(double in_textLeftMm, const QString& in_label, const QString& in_text, double in_gapMm = 0)
    {
        Text(0, in_textLeftMm, in_label);
        QTextOption option(Qt::AlignLeft | Qt::AlignTop);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        const QRectF column(Mm(in_textLeftMm), m_y, m_width - Mm(in_textLeftMm), m_painter.device()->height());
        const qreal textHeight = m_painter.boundingRect(column, in_text, option).height();
        // The first line sits where Text would put a single one.
        const qreal lineHeight = QFontMetricsF(m_painter.font(), m_painter.device()).height();
        const qreal top = m_y + std::max<qreal>(0, (Mm(m_lineMm) - lineHeight) / 2);
        m_painter.drawText(QRectF(column.left(), top, column.width(), textHeight), in_text, option);
        m_y = std::max(m_y + Mm(m_lineMm), qCeil(top + textHeight)) + Mm(in_gapMm);
    }

    void NextLine(double in_lineMm)
    {
        m_y += Mm(in_lineMm);
    }

    void Rule(double in_widthPt = 0.5)
    {
        QPen pen(Qt::black);
        pen.setWidthF(in_widthPt / 72.0 * 25.4 * m_dotsPerMm);
        m_painter.setPen(pen);
        m_painter.drawLine(0, m_y, m_width, m_y);
    }

    void Section(const QString& in_title)
    {
        NextLine(3);
        SetFont(11, true);
        m_lineMm = 7;
        Text(0, WidthMm(), in_title);
        NextLine(m_lineMm);
        Rule(0.5);
        NextLine(1);
        SetFont(9);
        m_lineMm = 5;
    }

    double WidthMm() const { return m_width / m_dotsPerMm; }

    void Title()
    {
        SetFont(16, true);
        m_lineMm = 10;
        Text(0, WidthMm(), QtText(TText::SheetTitle));
        NextLine(m_lineMm);
        SetFont(9);
        m_lineMm = 5;
        Text(0, WidthMm(), FromStd(m_content.Caption));
        Text(0, WidthMm(),
             QtFormat(TText::SheetCreated, {FormatLocalTime(::Text(TText::SheetTimeFormat), m_content.Created)}),
             Qt::AlignRight);
        NextLine(m_lineMm + 1);
        Rule(1.0);
    }

    void Port()
    {
        Section(QtText(TText::SheetInterface));
        Row(40, QtText(TText::SheetPort), FromStd(m_content.Port));
        Row(40, QtText(TText::SheetLine), FromStd(m_content.LineSettings));
    }

    void Fields()
    {
        Section(QtText(TText::SheetSettings));
        Row(40, QtText(TText::SheetOrigin), FromStd(m_content.Origin), 1);
        const double columns[] = {0, 50, 90, 120, 160};
        SetFont(9, true);
        Text(columns[0], 50, QtText(TText::SheetField));
        Text(columns[1], 40, QtText(TText::SheetValue));
        Text(columns[2], 30, QtText(TText::SheetWord));
        Text(columns[3], 40, QtText(TText::SheetLimits));
        Text(columns[4], WidthMm() - columns[4], QtText(TText::SheetStep));
        NextLine(m_lineMm);
        SetFont(9);
        for (const TSettingsField& field : SettingsFields()) {
            Text(columns[0], 50, QString::fromUtf8(field.Label));
            Text(columns[1], 40, FromStd(FieldValueText(field, m_content.Header)));
            Text(columns[2], 30, WordTableText(m_content.Header.getHeaderWord(field.WordNumber)));
            if (field.Limits) {
                const TValueLimits& limits = m_content.Limits.*field.Limits;
                QString range = QStringLiteral("%1 .. %2").arg(limits.min).arg(limits.max);
                if (*field.Unit != '\0') range += QStringLiteral(" ") + QString::fromUtf8(field.Unit);
                Text(columns[3], 40, range);
                Text(columns[4], WidthMm() - columns[4], QString::number(limits.inc));
            } else if (field.Kind == TFieldKind::Switch) {
                Text(columns[3], 40,
                     QtText(m_content.Limits.EnableLVDT ? TText::SheetEnabled : TText::SheetDisabled));
            }
            NextLine(m_lineMm);
        }
    }

    void Words()
    {
        Section(QtText(TText::SheetWords));
        const int perColumn = TSettingsHeader::WordCount / 2;
        const int top = m_y;
        for (int32_t index = 1; index <= TSettingsHeader::WordCount; ++index) {
            const double left = index <= perColumn ? 0 : WidthMm() / 2;
            if (index == perColumn + 1) m_y = top;
            Text(left, 25, WordKeyText(index));
            Text(left + 25, 50, WordTableText(m_content.Header.getHeaderWord(index)));
            NextLine(m_lineMm);
        }
    }

    void Notes()
    {
        Section(QtText(TText::SheetDetails));
        const std::pair<QString, QString> lines[] = {
            {QtText(TText::SheetDevice), FromStd(m_content.Notes.Device)},
            {QtText(TText::SheetPlace), FromStd(m_content.Notes.Place)},
            {QtText(TText::SheetName), FromStd(m_content.Notes.Name)},
        };
        for (const auto& [label, value] : lines) Row(45, label, value, 1);
        Text(0, 45, QtText(TText::SheetRemark));
        // The remark may run over several lines; it keeps to its box so the page stays one.
        const QRect box(Mm(45), m_y + Mm(1), m_width - Mm(45), Mm(22));
        m_painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, FromStd(m_content.Notes.Remark));
        m_y = box.bottom();
    }

    void Signature()
    {
        // At the foot of the page: two lines to sign on.
        m_y = std::max(m_y + Mm(18), m_painter.device()->height() - Mm(20));
        QPen pen(Qt::black);
        pen.setWidthF(0.5 / 72.0 * 25.4 * m_dotsPerMm);
        m_painter.setPen(pen);
        const int half = m_width / 2;
        m_painter.drawLine(0, m_y, half - Mm(10), m_y);
        m_painter.drawLine(half, m_y, m_width, m_y);
        NextLine(1);
        SetFont(8);
        Text(0, WidthMm() / 2, QtText(TText::SheetPlaceAndDate));
        Text(WidthMm() / 2, WidthMm() / 2, QtText(TText::SheetSignature));
    }

    QPainter m_painter;
    const TSheetContent& m_content;
    const double m_dotsPerMm;
    const int m_width;
    QString m_family;
    int m_y = 0;
    double m_lineMm = 5;
};

} // namespace

QByteArray CommissioningSheetPdf(const TSheetContent& in_content)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(QtText(TText::SheetTitle));
        writer.setCreator(QString::fromStdString(in_content.Caption));
        writer.setResolution(300);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(18, 15, 18, 15),
                                         QPageLayout::Millimeter));
        TSheetPainter(writer, in_content).Paint();
    }
    return bytes;
}

void SaveCommissioningSheet(const QString& in_fileName, const TSheetContent& in_content)
{
    const QByteArray bytes = CommissioningSheetPdf(in_content);
    const std::filesystem::path path = PathFromUtf8(in_fileName.toStdString());
    try {
        SaveFile(path, bytes.toStdString());
    } catch (const std::system_error& error) {
        throw ESheetFileError(FormatText(TText::SheetSaveFailed, {AbsolutePathText(path), SystemErrorText(error.code())}));
    }
}

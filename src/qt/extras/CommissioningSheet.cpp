/*
 * Renders a commissioning sheet as a one-page A4 PDF in memory and can save it to a file.
 * TQtSheetFonts gives the layout code text widths and line heights in millimetres, measured at the
 * writer's resolution. LayOutSheet places the texts and rules in millimetres, and Paint multiplies
 * them back into device dots. SaveCommissioningSheet writes the bytes through SaveFile and turns a
 * system error into ESheetFileError with a localized message.
 */
#include "CommissioningSheet.h"

#include "FileAccess.h"
#include "presenter/SheetLayout.h"
#include "presenter/Texts.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <filesystem>
#include <system_error>

namespace {

QString FromStd(const std::string& in_text) { return QString::fromStdString(in_text); }

// The page's fonts on the PDF writer: the system's general font, measured at the writer's
// resolution so that what the layout wraps is what gets painted.
class TQtSheetFonts : public ISheetMeasurer {
public:
    explicit TQtSheetFonts(QPaintDevice& ref_device)
        : m_device(ref_device), m_family(QFontDatabase::systemFont(QFontDatabase::GeneralFont).family()),
          m_dotsPerMm(ref_device.logicalDpiX() / 25.4)
    {
    }

    QFont Font(const TSheetFont& in_font) const
    {
        QFont font(m_family);
        font.setPointSizeF(in_font.Points);
        font.setBold(in_font.Bold);
        return font;
    }

    QFontMetricsF Metrics(const TSheetFont& in_font) const { return QFontMetricsF(Font(in_font), &m_device); }

    double TextWidth(const TSheetFont& in_font, const std::string& in_text) const override
    {
        // The advance is in device dots and becomes millimetres; 118 dots at 300 dpi is about 10
        // mm.
        return Metrics(in_font).horizontalAdvance(FromStd(in_text)) / m_dotsPerMm;
    }

    double LineHeight(const TSheetFont& in_font) const override { return Metrics(in_font).height() / m_dotsPerMm; }

    double DotsPerMm() const { return m_dotsPerMm; }

private:
    QPaintDevice& m_device;
    QString m_family;
    double m_dotsPerMm;
};

void Paint(QPdfWriter& ref_writer, const TSheetLayout& in_layout, const TQtSheetFonts& in_fonts)
{
    const double dots = in_fonts.DotsPerMm();
    QPainter painter(&ref_writer);
    for (const TSheetText& text : in_layout.Texts) {
        painter.setFont(in_fonts.Font(text.Font));
        // The box height is the font's own line height in dots, so each text gets exactly one
        // line.
        const QRectF box(text.Left * dots, text.Top * dots, text.Width * dots, in_fonts.Metrics(text.Font).height());
        const Qt::Alignment align = text.Align == TSheetAlign::Right ? Qt::AlignRight : Qt::AlignLeft;
        // The layout has already wrapped, so each text is painted on one line and never clipped at
        // its box.
        painter.drawText(box, int(align | Qt::AlignTop) | Qt::TextSingleLine | Qt::TextDontClip, FromStd(text.Text));
    }
    for (const TSheetRule& rule : in_layout.Rules) {
        QPen pen(Qt::black);
        // Thickness is in millimetres; 0.3 mm at 300 dpi gives a pen of about 3.5 dots.
        pen.setWidthF(rule.Thickness * dots);
        painter.setPen(pen);
        painter.drawLine(QPointF(rule.X1 * dots, rule.Y1 * dots), QPointF(rule.X2 * dots, rule.Y2 * dots));
    }
}

} // namespace

QByteArray CommissioningSheetPdf(const TSheetContent& in_content)
{
    QByteArray bytes;
    // The PDF is written into bytes through this buffer.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer lives in its own block, so it is gone before bytes is returned.
        QPdfWriter writer(&buffer);
        writer.setCreator(FromStd(in_content.Caption));
        writer.setResolution(300);
        // The layout places everything on the whole page, margins included.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(),
                                         QPageLayout::Millimeter));
        // Must follow setResolution, because the dots per millimetre are taken once when fonts is
        // built.
        const TQtSheetFonts fonts(writer);
        // Wrapping and placement are measured through fonts, the same metrics Paint uses.
        const TSheetLayout layout = LayOutSheet(in_content, fonts);
        writer.setTitle(FromStd(layout.Title));
        Paint(writer, layout, fonts);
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
        // The message carries the absolute path and the system's error text, in the sheet's
        // language.
        throw ESheetFileError(FormatText(TText::SheetSaveFailed, {AbsolutePathText(path), SystemErrorText(error.code())},
                                         in_content.Language));
    }
}

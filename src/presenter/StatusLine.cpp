/*
 * Keeps how the status text is made, not only the text: Show stores the maker, ShowAsIs drops it,
 * Append wraps it, and Retranslate runs it again.
 */
#include "StatusLine.h"

#include <utility>

void TStatusLine::Show(std::function<std::string()> in_text)
{
    ShowAsIs(in_text());
    // Stored after ShowAsIs, which clears m_text; in the other order Retranslate would find
    // nothing to run.
    m_text = std::move(in_text);
}

void TStatusLine::Show(TText in_key, std::vector<std::string> in_arguments)
{
    Show([this, in_key, arguments = std::move(in_arguments)] { return m_texts.FormatText(in_key, arguments); });
}

void TStatusLine::Append(std::function<std::string()> in_more)
{
    std::function<std::string()> shown = m_text;
    // A text shown as it is gets captured as a fixed string, so after a change of language only
    // the appended part is made anew.
    if (!shown) shown = [asIs = m_model.Text()] { return asIs; };
    Show([shown = std::move(shown), more = std::move(in_more)] { return shown() + " " + more(); });
}

void TStatusLine::ShowAsIs(const std::string& in_text)
{
    m_text = nullptr;
    m_model.SetText(in_text);
}

void TStatusLine::Retranslate()
{
    if (m_text) m_model.SetText(m_text());
}

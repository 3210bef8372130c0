#pragma once
// The window's status line: a text made from the texts table is made again in the window's
// new language when the language changes; a text given as it is stays as it is.

#include "FieldModels.h"
#include "Texts.h"

#include <functional>
#include <string>
#include <vector>

class TStatusLine {
public:
    TStatusLine(TTextModel& ref_model, const TTexts& in_texts) : m_model(ref_model), m_texts(in_texts) {}

    // Shows what in_text makes, now and after each change of language.
    void Show(std::function<std::string()> in_text);
    // The same for in_key's text with in_arguments filled in.
    void Show(TText in_key, std::vector<std::string> in_arguments = {});
    // Adds what in_more makes after the text shown, a blank between, now and after each
    // change of language.
    void Append(std::function<std::string()> in_more);
    // Shows in_text as it is, also after a change of language.
    void ShowAsIs(const std::string& in_text);
    // Makes the text again in the window's language, after it changed.
    void Retranslate();

private:
    TTextModel& m_model;
    const TTexts& m_texts;
    std::function<std::string()> m_text; // none for a text as it is
};

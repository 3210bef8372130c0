#pragma once
// Qt's own dialogs (file prompts, the message box's "Show Details...", context menus) speak
// the window's language, German, through Qt's translations (Debian qt6-translations-l10n).

class QTranslator;
enum class TLanguage;

// Installs Qt's German translations into the application; the translator belongs to the
// application. Looked for in Qt's translations folder, then in "translations" beside the
// program (a Windows deployment by windeployqt). nullptr when none was found: Qt's texts stay English.
QTranslator* InstallQtTranslations();

// Qt's dialogs in the window's language: in_german installed for German, taken out for
// English. Nothing without a translator.
void FollowLanguage(QTranslator* in_german, TLanguage in_language);

#include "ErrorBox.h"

#include "ConfigFiles.h"
#include "FileAccess.h"

#include <cctype>

std::string ErrorBoxText(const std::string& in_message)
{
    // A UTF-8 character beyond ASCII ends in a byte above 0x7F, which sorts after "." as the
    // character itself does.
    if (!in_message.empty() && static_cast<unsigned char>(in_message.back()) > '.') return in_message + '.';
    return in_message;
}

std::string ApplicationTitle(const std::string& in_programFileName)
{
    std::string name = in_programFileName.substr(0, in_programFileName.find('.'));
    for (std::size_t index = 1; index < name.size(); ++index)
        name[index] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[index])));
    return name;
}

std::string ApplicationTitle() { return ApplicationTitle(PathToUtf8(ThisProgramFile().filename())); }

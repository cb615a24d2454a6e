// Numbers and texts shared by the launcher's window templates and its code.
// The launcher's texts are narrow (UTF-8) strings.
#pragma once

namespace brenmark {

// Window templates.
inline constexpr int IDD_ABOUTBOX = 100;
inline constexpr int IDD_BRENMARK_DIALOG = 102;

// Pictures: the window icon, the flags on the two buttons.
inline constexpr int IDR_MAINFRAME = 128;
inline constexpr int IDB_ENGLISH_FLAG = 130;
inline constexpr int IDB_RUSSIAN_FLAG = 131;

// Controls; the Russian flag is button 1, the confirm command.
inline constexpr int IDC_ENGLISH = 101;

// Window-menu command of the About item, and its text (string 101).
inline constexpr int IDM_ABOUTBOX = 0x0010;
inline constexpr char IDS_ABOUTBOX[] = "&О проекте Brenmark...";
// The items the window menu begins with, in the language of the launcher's
// other texts.
inline constexpr char kWindowMenuMove[] = "&Переместить";
inline constexpr char kWindowMenuClose[] = "&Закрыть";

// The editions, relative to the current folder.
inline constexpr char kRussianEdition[] = "Russian/Korvex2018";
inline constexpr char kEnglishEdition[] = "English/Korvex2018_eng";

}  // namespace brenmark

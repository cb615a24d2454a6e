// Numbers shared by the main program's window templates and its code:
// templates, controls, bitmaps, icons, strings and commands.
#pragma once

namespace korvex64 {

// Window templates.
inline constexpr int IDD_ABOUTBOX = 100;
inline constexpr int IDD_KORVEX64_DIALOG = 102;
inline constexpr int IDD_MAGNSYSTEMS = 131;
inline constexpr int IDD_MAGNELEMENTS = 132;
inline constexpr int IDD_STYPE1 = 134;
inline constexpr int IDD_ETYPE1 = 135;
inline constexpr int IDD_GRAPH = 145;
inline constexpr int IDD_PROPERTY = 148;

// Icons.
inline constexpr int IDR_MAINFRAME = 128;
inline constexpr int IDI_APPICON = 138;
inline constexpr int IDI_ICON2 = 143;
inline constexpr int IDI_ICON3 = 144;

// Bitmaps: thumbnails of the element and assembly types, in type order.
inline constexpr int kElementThumbnails[6] = {121, 122, 123, 124, 125, 126};
inline constexpr int kAssemblyThumbnails[11] = {113, 141, 114, 115, 116, 117, 118, 119, 120, 1047, 1049};

// Bitmaps: the pictures of the assembly types in the dimension dialog, in type order.
inline constexpr int kAssemblyPictures[11] = {137, 132, 133, 134, 135, 136, 142, 138, 139, 1048, 1050};

// Commands.
inline constexpr int IDM_ABOUTBOX = 0x0010;

// Controls of the main window.
inline constexpr int IDC_EXAMPLES = 1003;
inline constexpr int IDC_ELEMENTS = 1004;
inline constexpr int IDC_ASSEMBLIES = 1005;
inline constexpr int IDC_TEXTBOOK = 1006;

// Controls of the choosers.
inline constexpr int IDC_CHOOSER_HELP = 1005;
inline constexpr int IDC_PREVIEW = 1016;
inline constexpr int IDC_MATERIAL = 1017;
inline constexpr int IDC_SHOW_PROPERTIES = 1045;
inline constexpr int kTypeRadios[11] = {1006, 1008, 1010, 1012, 1018, 1020, 1022, 1024, 1026, 1030, 1032};

// Controls of the property box.
inline constexpr int IDC_PROPERTY_TITLE = 109;
inline constexpr int kPropertyValueBoxes[8] = {1020, 1021, 1022, 1023, 1024, 1025, 1026, 1027};

// Controls of the assembly dimension dialog (template 134). Slot k (1..10) is
// the pair of label 1044 - k and input box 1018 + k.
inline constexpr int IDC_ASSEMBLY_HELP = 1003;
inline constexpr int IDC_GRAPH = 1005;
inline constexpr int IDC_ASSEMBLY_PICTURE = 111;
inline constexpr int IDC_FORCE_LABEL = 144;
inline constexpr int kSlotLabels[10] = {1043, 1042, 1041, 1040, 1039, 1038, 1037, 1036, 1035, 1034};
inline constexpr int kSlotBoxes[10] = {1019, 1020, 1021, 1022, 1023, 1024, 1025, 1026, 1027, 1028};
inline constexpr int kResultCaptions[6] = {101, 141, 104, 105, 106, 107};
inline constexpr int kResultBoxes[6] = {1018, 1029, 1030, 1031, 1032, 1033};
// The one-shot timer that repaints the newest graph window once.
inline constexpr int IDT_GRAPH_REDRAW = 103;

// Controls of the graph window (template 145).
inline constexpr int IDC_GRAPH_OWNER_TITLE = 101;
inline constexpr int IDC_GRAPH_AREA = 102;
inline constexpr int IDC_GRAPH_HELP = 1005;

// Element dimension dialog (template 135).
inline constexpr int IDB_ELEMENT_PLATE = 129;
inline constexpr int IDB_ELEMENT_SEGMENT = 130;
inline constexpr int IDB_ELEMENT_TRAPEZOID = 131;
inline constexpr int IDB_ELEMENT_RING = 140;
inline constexpr int IDC_ELEMENT_PICTURE = 111;
inline constexpr int IDC_ELEMENT_HELP = 1003;
inline constexpr int IDC_ELEMENT_TABLE = 1005;
inline constexpr int IDC_RESULT_N = 1030;
inline constexpr int IDC_RESULT_MD = 1031;
inline constexpr int IDC_RESULT_HD = 1032;
// Label and box of each input slot, in slot order.
inline constexpr int kElementSlotLabels[12] = {1043, 1042, 1041, 1040, 1039, 1038, 1037, 1036, 104, 105, 106, 107};
inline constexpr int kElementSlotBoxes[12] = {1019, 1020, 1021, 1022, 1023, 1024, 1025, 1026, 1027, 1028, 1034, 1035};

// Tables window (template 141).
inline constexpr int IDD_MULTI = 141;
inline constexpr int IDC_TABLES_HELP = 1005;
// The list views of the first, second and third component, and their titles.
inline constexpr int kTableLists[3] = {1015, 1016, 1017};
inline constexpr int kTableTitles[3] = {109, 110, 1043};

}  // namespace korvex64

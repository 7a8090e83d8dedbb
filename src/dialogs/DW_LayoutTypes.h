// Kinds of layout objects and their feature bits.
#pragma once

#include <cstdint>

enum class DWLOType : int32_t {
    RadioController = -6,
    TabControl = -5,
    Space = -4,
    Fill = -3,
    VBox = -2,
    HBox = -1,
    Unset = 0,
    Button = 1,
    SmallButton = 2,
    Label = 3,
    Edit = 4,
    CheckBox = 5,
    RadioGroup = 6,
    RadioButton = 7,
    ComboBox = 8,
    ListBox = 9,
    ProgressBar = 10,
    Separator = 11,
    Picture = 12,
    Slider = 13,
    WebView = 14,
    CameraView = 15,
};

// A set of bits whose meaning depends on the kind; bits a kind does not list have no effect on it.
typedef int16_t DWLOFeature;

enum DWLOFeatureBit : DWLOFeature {
    BoxBorder = 1,
    BoxTabPage = 2,

    FillVertical = 1,

    ButtonDefault = 1,
    ButtonCancel = 2,
    ButtonCloses = 4,

    LabelHyperlink = 1,
    LabelExpandRight = 2,
    LabelExpandDown = 4,
    LabelCentered = 8,
    LabelRightAligned = 16,

    EditMultiLine = 1,
    EditPassword = 2,
    EditReadOnly = 4,
    EditSelectAllOnEnter = 8,
    EditAcceptsTab = 16,

    ComboBoxEditable = 1,
    ComboBoxSorted = 2,
    ComboBoxAutoComplete = 4,
    ComboBoxRestrictToList = 8,

    ListBoxMultiSelect = 1,
    ListBoxSorted = 2,

    SeparatorVertical = 1,
    SliderVertical = 1,

    PictureFromResource = 1,
    PictureStretch = 2,
};

inline bool DWLOTypeIsBox(DWLOType type) { return type == DWLOType::HBox || type == DWLOType::VBox; }

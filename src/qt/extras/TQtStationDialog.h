#pragma once
// "Serienbetrieb": a thin view of the layer's batch commissioning dialog. The choices, ticks
// and buttons go to the model; the tiles, the summary and the commands' states come from it.
// The run reports from its own threads through the model's Wake, queued to this dialog's
// thread, where the model takes the reports into the tiles.

#include "presenter/StationDialog.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

class TQtStationDialog : public QDialog, public TStationView {
    Q_OBJECT
public:
    TQtStationDialog(TStationDialog& ref_model, QWidget* in_parent = nullptr);
    ~TQtStationDialog() override;

    void ShowTiles(const std::vector<TStationTile>& in_tiles) override;
    void ShowCommands(bool in_choicesEnabled, bool in_startEnabled, bool in_retryEnabled) override;
    void ShowSerialField(const std::string& in_label, const std::string& in_text, bool in_enabled) override;
    void ShowRecipeFile(const std::string& in_path) override;
    void ShowSummary(const std::string& in_text) override;
    void ShowMessage(const std::string& in_text) override;
    void Close() override;

    // Escape and the close box ask the model, which cancels a run first.
    void reject() override;

    QRadioButton* rbRecipeWindow;
    QRadioButton* rbRecipeFile;
    QLineEdit* edRecipeFile;
    QPushButton* btnRecipeFile;
    QListWidget* lstPorts;
    QListWidget* lstKeep;
    QComboBox* cbSerialMode;
    QLabel* lbSerial;
    QLineEdit* edSerial;
    QLineEdit* edOperator;
    QLineEdit* edReportFolder;
    QGridLayout* tileGrid;
    std::vector<QLabel*> tiles; // one a ticked port, in the ports' order
    QLabel* lbSummary;
    QPushButton* btnStart;
    QPushButton* btnRetry;
    QPushButton* btnClose;

private:
    int Scaled(int in_pixels) const;

    TStationDialog& m_model;
    double m_scale;
    std::vector<QWidget*> m_choices; // taking no input while a run goes on
};

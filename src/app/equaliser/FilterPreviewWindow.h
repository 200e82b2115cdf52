#pragma once
// The preview of a filter import, shown before anything changes: per band the value the file
// asks for, the value copied onto the nearest steps and the fitted value, the marks, the filters
// not taken, the preamp, the bands set to 0 dB, the largest difference of each and the curves.
// A file with channel sections shows one part per channel. The fit runs on a worker thread
// while the window stays usable; Apply takes the copy or the fitted bands, as chosen. Apply or
// Cancel closes it; only Apply changes anything, and that is the caller's to do on accepted().
#include "filters/FilterImport.h"

#include <QDialog>
#include <QFutureWatcher>
#include <memory>
#include <vector>

class QProgressBar;
class QRadioButton;
class QCheckBox;
class QLabel;
class QTableWidget;

namespace veltra {

class FilterCurveView;

class FilterPreviewWindow : public QDialog
{
public:
    // shownName: "CH1", "CH2" or "CH1+CH2", where an import without channel sections goes.
    // bypassed: the equaliser of a channel the import goes to is bypassed.
    FilterPreviewWindow(std::vector<filters::FilterImport> imports, const QString& shownName,
                        bool bypassed, QWidget* parent = nullptr);
    ~FilterPreviewWindow() override;

    // The imports, with the fitted bands once the fit has finished.
    const std::vector<filters::FilterImport>& imports() const { return imports_; }
    bool fittedChosen() const;
    bool switchOnChosen() const;
    bool fitFinished() const { return fitFinished_; }

private:
    struct Part
    {
        QTableWidget* table = nullptr;
        FilterCurveView* curves = nullptr;
        QLabel* fittedDifference = nullptr;
        QLabel* zeroed = nullptr;
    };
    struct FitState;

    void StartFit();
    void FitDone();
    void ShowZeroed();

    std::vector<filters::FilterImport> imports_;
    std::vector<Part> parts_;
    QRadioButton* copied_ = nullptr;
    QRadioButton* fitted_ = nullptr;
    QCheckBox* switchOn_ = nullptr;
    QProgressBar* progress_ = nullptr;
    std::shared_ptr<FitState> fitState_;
    QFutureWatcher<std::vector<filters::FilterImport>> fitWatcher_;
    bool fitFinished_ = false;
};

} // namespace veltra

/*
 * Builds the preview dialog for a filter import and runs the fit behind it. For each import there
 * is one part: sentences, a band table and a curve view, with the widgets that change later kept
 * in parts_. Below the parts come the bypass choice, the copied/fitted choice, a progress bar and
 * Apply/Cancel. The constructor ends by handing a copy of the imports to a QtConcurrent worker;
 * the worker reports progress through a shared FitState, which a timer polls only once the fit has
 * lasted 100 ms. When the watcher signals the end, FitDone takes the fitted imports back, fills
 * the table and curves, and unlocks the fitted choice.
 */
#include "app/equaliser/FilterPreviewWindow.h"

#include "app/equaliser/FilterCurveView.h"
#include "app/widgets/ApplicationZoom.h"
#include "filters/FitReport.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <atomic>

namespace veltra {

namespace {

// The fit is shown as work in progress only when it takes longer than this.
constexpr int ProgressDelayMs = 100;

// Builds one wrapped sentence label. A sentence whose text is empty stays hidden, so a part that
// has nothing to say takes no room.
QLabel* Sentence(const std::string& text, const QString& objectName, const QString& purpose,
                 QWidget* parent)
{
    auto* label = new QLabel(QString::fromStdString(text), parent);
    label->setObjectName(objectName);
    // A screen reader reads a label's name in place of its text: without a name of its own the
    // sentence itself is read; what it is about comes as its description.
    label->setAccessibleDescription(purpose);
    label->setWordWrap(true);
    label->setVisible(!text.empty());
    return label;
}

// Asks for the height of every row, so the bands are in view together when the screen has the
// room; the preview's scroll area takes over when it has not.
class WholeTable : public QTableWidget
{
public:
    using QTableWidget::QTableWidget;
    // The height is the header, two frame widths and every row. For example, a 30 px header, a 1
    // px frame and 11 rows of 30 px give 30 + 2 + 330 = 362. The width stays as the table itself
    // asks.
    QSize sizeHint() const override
    {
        int height = horizontalHeader()->sizeHint().height() + 2 * frameWidth();
        for (int row = 0; row < rowCount(); ++row)
            height += rowHeight(row);
        return {QTableWidget::sizeHint().width(), height};
    }
};

// Index of "Fitted" in the header list of BandTable; FitDone writes into this column, so the two
// must stay in step.
constexpr int FittedColumn = 3;

QTableWidget* BandTable(const filters::FilterFit& fit, const QString& objectName, QWidget* parent)
{
    // One row per band and five columns, matching the five header labels and the five texts per
    // row.
    auto* table = new WholeTable(int(fit.bands.size()), 5, parent);
    table->setObjectName(objectName);
    table->setAccessibleName("Bands: value asked by the file, copied and fitted");
    table->setHorizontalHeaderLabels({"Band", "Asked", "Copied", "Fitted", "Marks"});
    table->verticalHeader()->setVisible(false);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    // One stop for Tab: the arrows move between the cells, Tab goes on to Apply and Cancel.
    table->setTabKeyNavigation(false);
    // Rows never scroll inside the table because its size hint already asks for all of them; the
    // dialog's scroll area scrolls instead.
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int b = 0; b < int(fit.bands.size()); ++b) {
        const filters::BandFit& band = fit.bands[std::size_t(b)];
        // The Fitted cell starts as "fitting…" and FitDone overwrites it once the worker has
        // finished.
        const QString texts[] = {
            "PEQ" + QString::number(b + 1), QString::fromStdString(filters::AskedText(band)),
            QString::fromStdString(filters::TakenText(band)), QStringLiteral("fitting…"),
            QString::fromStdString(filters::MarksText(band))};
        for (int column = 0; column < 5; ++column)
            table->setItem(b, column, new QTableWidgetItem(texts[column]));
    }
    // Columns are sized to the texts first; then the Marks column takes whatever width is left.
    table->resizeColumnsToContents();
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

std::string Placement(const filters::FilterImport& import)
{
    // The sentence depends on bandForBand: filters placed by number, or peaking filters placed by
    // frequency with the leftover bands at 0 dB.
    return import.fit.bandForBand ? "The file names every band: filter n goes to band n."
                                  : "Peaking filters go to the bands in order of frequency; the "
                                    "bands left over are set to 0 dB.";
}

} // namespace

// Shared between the window and the worker: the share done and the word to stop.
struct FilterPreviewWindow::FitState
{
    // Share of the fit done, from 0 to 1000, matching the progress bar's range.
    std::atomic<int> permille{0};
    // Raised by the destructor; the worker's progress callback reads it at each step.
    std::atomic<bool> stop{false};
};

FilterPreviewWindow::FilterPreviewWindow(std::vector<filters::FilterImport> imports,
                                         const QString& shownName, bool bypassed, QWidget* parent)
    : QDialog(parent), imports_(std::move(imports))
{
    setObjectName("FilterPreviewWindow");
    // The title is what a screen reader says of the window: it names the channel overwritten.
    const bool sections = imports_.front().target != filters::ImportTarget::ShownChannel;
    setWindowTitle("Import Filters - " + (sections ? QStringLiteral("CH1 and CH2") : shownName));
    setAccessibleDescription("Preview of the imported filters before they are applied");
    auto* outer = new QVBoxLayout(this);

    // Everything but the choice and the buttons scrolls, so Apply stays on the screen.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName("FilterPreviewScroll");
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* content = new QWidget(scroll);
    auto* layout = new QVBoxLayout(content);

    for (std::size_t i = 0; i < imports_.size(); ++i) {
        const filters::FilterImport& import = imports_[i];
        // The first part keeps the plain names; a second channel's part is told apart.
        const QString suffix = i == 0 ? QString() : "_" + QString::number(i + 1);
        // parts_ is filled in the same order as imports_; FitDone and ShowZeroed index both
        // vectors with the same i.
        Part part;
        if (sections)
            layout->addWidget(Sentence(
                "Goes to " + filters::TargetText(import.target, shownName.toStdString()) + ".",
                "FilterPreviewTarget" + suffix, "Channel the filters go to", content));
        layout->addWidget(Sentence(Placement(import), "FilterPreviewPlacement" + suffix,
                                   "How the filters are placed", content));
        part.table = BandTable(import.fit, "FilterPreviewBands" + suffix, content);
        layout->addWidget(part.table);
        layout->addWidget(Sentence(filters::NotTakenText(import.text),
                                   "FilterPreviewNotTaken" + suffix, "Filters not taken", content));
        layout->addWidget(Sentence(filters::PreampText(import.text), "FilterPreviewPreamp" + suffix,
                                   "Preamp note", content));
        // Starts empty and hidden; ShowZeroed gives it its text.
        part.zeroed = Sentence({}, "FilterPreviewZeroed" + suffix, "Bands set to 0 dB", content);
        layout->addWidget(part.zeroed);
        layout->addWidget(Sentence(filters::DifferenceText(import.response),
                                   "FilterPreviewDifference" + suffix,
                                   "Largest difference of the copied bands", content));
        // Placeholder text until FitDone replaces it with the fitted bands' difference.
        part.fittedDifference =
            Sentence("Fitting the bands…", "FilterPreviewFittedDifference" + suffix,
                     "Largest difference of the fitted bands", content);
        layout->addWidget(part.fittedDifference);
        part.curves = new FilterCurveView(import.response.asked, import.response.taken, content);
        layout->addWidget(part.curves);
        parts_.push_back(part);
    }
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    // The check box exists only when the equaliser is bypassed; otherwise switchOn_ stays null and
    // switchOnChosen answers false.
    if (bypassed) {
        outer->addWidget(Sentence("The equaliser is bypassed: the imported bands are not heard "
                                  "until it is switched on.",
                                  "FilterPreviewBypassed", "Equaliser bypassed", this));
        switchOn_ = new QCheckBox("Switch the equaliser on with Apply", this);
        switchOn_->setObjectName("FilterPreviewSwitchOn");
        switchOn_->setAccessibleName("Switch the equaliser on with Apply");
        switchOn_->setChecked(true);
        outer->addWidget(switchOn_);
    }

    copied_ = new QRadioButton("Apply the copied values (each filter on its nearest steps)", this);
    copied_->setObjectName("FilterPreviewChooseCopied");
    copied_->setAccessibleName("Apply the copied values");
    copied_->setChecked(true);
    fitted_ = new QRadioButton("Apply the fitted bands (the smallest largest difference from the "
                               "file over 20 Hz to 20 kHz, 301 points)",
                               this);
    fitted_->setObjectName("FilterPreviewChooseFitted");
    fitted_->setAccessibleName("Apply the fitted bands");
    // Disabled until FitDone, so an Apply before the fit has finished can only take the copied
    // values.
    fitted_->setEnabled(false);
    outer->addWidget(copied_);
    outer->addWidget(fitted_);
    // Selecting either button toggles copied_, so the zeroed sentences follow every change of
    // choice.
    connect(copied_, &QRadioButton::toggled, this, [this] { ShowZeroed(); });

    progress_ = new QProgressBar(this);
    progress_->setObjectName("FilterPreviewProgress");
    progress_->setAccessibleName("Fitting the bands");
    // Range 0–1000, in step with FitState::permille.
    progress_->setRange(0, 1000);
    progress_->setVisible(false);
    outer->addWidget(progress_);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* apply = buttons->addButton("Apply", QDialogButtonBox::AcceptRole);
    apply->setObjectName("FilterPreviewApply");
    apply->setAccessibleName("Apply the imported filters");
    QPushButton* cancel = buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
    cancel->setObjectName("FilterPreviewCancel");
    cancel->setAccessibleName("Cancel the import");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    outer->addWidget(buttons);

    // First pass uses the copied bands, since fitted_ is not yet checked.
    ShowZeroed();
    // As large as the content asks, but never beyond the screen: the scroll area takes the rest.
    const QSize wanted = ApplicationZoom::instance()
                             .Scaled(QSize(760, 620))
                             .expandedTo(content->sizeHint() + QSize(40, 200));
    // Room is 90% of the available area of the parent's screen, or of the primary screen. With no
    // screen at all, room equals wanted and nothing is cut. For example, wanted 900×1200 and room
    // 1728×972 give 900×972.
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const QSize room = screen ? screen->availableGeometry().size() * 0.9 : wanted;
    resize(wanted.boundedTo(room));
    // Started last, after parts_ is complete, because FitDone indexes parts_ for each import.
    StartFit();
}

FilterPreviewWindow::~FilterPreviewWindow()
{
    // The worker stops at its next step; the window waits only for that.
    fitState_->stop = true;
    fitWatcher_.waitForFinished();
}

bool FilterPreviewWindow::fittedChosen() const
{
    return fitted_->isChecked();
}

bool FilterPreviewWindow::switchOnChosen() const
{
    // False whenever the check box was never created.
    return switchOn_ && switchOn_->isChecked();
}

void FilterPreviewWindow::StartFit()
{
    // A fresh FitState for each fit, shared with the worker so that it stays alive for as long as
    // the worker holds it.
    fitState_ = std::make_shared<FitState>();
    auto* poll = new QTimer(this);
    poll->setInterval(50);
    connect(poll, &QTimer::timeout, this,
            [this] { progress_->setValue(fitState_->permille.load()); });
    // If the fit has already finished within 100 ms, the bar is never shown. Otherwise it appears
    // and is refreshed every 50 ms.
    QTimer::singleShot(ProgressDelayMs, this, [this, poll] {
        if (fitFinished_)
            return;
        progress_->setVisible(true);
        poll->start();
    });
    // The poll stops before FitDone hides the bar, so no timer tick refreshes a bar that is
    // already hidden.
    connect(&fitWatcher_, &QFutureWatcher<std::vector<filters::FilterImport>>::finished, this,
            [this, poll] {
                poll->stop();
                FitDone();
            });
    // The worker fits its own copy of imports_, so the window's vector is never touched from the
    // thread; FitDone swaps the result in.
    fitWatcher_.setFuture(QtConcurrent::run([imports = imports_, state = fitState_]() mutable {
        // Each import takes an equal share of the bar. With two imports and the second one half
        // done: 1000 × 0.5 × (1 + 0.5) = 750.
        const double share = 1.0 / double(imports.size());
        for (std::size_t i = 0; i < imports.size(); ++i)
            filters::FitImport(imports[i], [&](double done) {
                state->permille = int(1000 * share * (double(i) + done));
                // The callback answers true until the stop flag is raised.
                return !state->stop.load();
            });
        return imports;
    }));
}

void FilterPreviewWindow::FitDone()
{
    // fitFinished_ is set first, so a pending delayed start of the progress bar finds the fit
    // finished and does nothing.
    fitFinished_ = true;
    progress_->setVisible(false);
    // The worker's copies, now carrying fitted bands and fitted responses, replace the window's
    // imports.
    imports_ = fitWatcher_.result();
    for (std::size_t i = 0; i < imports_.size(); ++i) {
        const filters::FilterImport& import = imports_[i];
        Part& part = parts_[i];
        // Row b of the table belongs to band b, the same order BandTable used.
        for (std::size_t b = 0; b < import.fitted->size(); ++b)
            part.table->item(int(b), FittedColumn)
                ->setText(QString::fromStdString(filters::BandText((*import.fitted)[b])));
        // Columns are resized to fit the new fitted texts.
        part.table->resizeColumnsToContents();
        part.fittedDifference->setText(QString::fromStdString(filters::DifferenceText(
            import.fittedResponse, "Fitted bands, largest difference from the file")));
        part.curves->setFitted(import.fittedResponse.taken);
    }
    fitted_->setEnabled(true);
    // Reruns the zeroed sentences, which now reflect the fitted bands if that choice is made.
    ShowZeroed();
}

void FilterPreviewWindow::ShowZeroed()
{
    // For each part, the sentence is rebuilt from the bands of the current choice and hidden when
    // empty.
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        const std::string text = filters::ZeroedText(
            filters::ChosenBands(imports_[i], fittedChosen()), imports_[i].text);
        parts_[i].zeroed->setText(QString::fromStdString(text));
        parts_[i].zeroed->setVisible(!text.empty());
    }
}

} // namespace veltra

#include "app/equaliser/FilterPreviewWindow.h"

#include "app/equaliser/FilterCurveView.h"
#include "filters/FitReport.h"
#include "ui/ApplicationZoom.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace veltra {

namespace {

QLabel* Sentence(const std::string& text, const char* objectName, const QString& purpose,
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

// Asks for the height of every row, so the window opens with all bands in view;
// it still scrolls when the window is made smaller than that.
class WholeTable : public QTableWidget
{
public:
    using QTableWidget::QTableWidget;
    QSize sizeHint() const override
    {
        int height = horizontalHeader()->sizeHint().height() + 2 * frameWidth();
        for (int row = 0; row < rowCount(); ++row)
            height += rowHeight(row);
        return {QTableWidget::sizeHint().width(), height};
    }
};

QTableWidget* BandTable(const filters::FilterFit& fit, QWidget* parent)
{
    auto* table = new WholeTable(int(fit.bands.size()), 4, parent);
    table->setObjectName("FilterPreviewBands");
    table->setAccessibleName("Bands: value asked by the file and value taken");
    table->setHorizontalHeaderLabels({"Band", "Asked", "Taken", "Marks"});
    table->verticalHeader()->setVisible(false);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    // One stop for Tab: the arrows move between the cells, Tab goes on to Apply and Cancel.
    table->setTabKeyNavigation(false);
    for (int b = 0; b < int(fit.bands.size()); ++b) {
        const filters::BandFit& band = fit.bands[std::size_t(b)];
        const QString texts[] = {"PEQ" + QString::number(b + 1),
                                 QString::fromStdString(filters::AskedText(band)),
                                 QString::fromStdString(filters::TakenText(band)),
                                 QString::fromStdString(filters::MarksText(band))};
        for (int column = 0; column < 4; ++column)
            table->setItem(b, column, new QTableWidgetItem(texts[column]));
    }
    table->resizeColumnsToContents();
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

} // namespace

FilterPreviewWindow::FilterPreviewWindow(const filters::FilterImport& import,
                                         const QString& channelName, QWidget* parent)
    : QDialog(parent)
{
    setObjectName("FilterPreviewWindow");
    // The title is what a screen reader says of the window: it names the channel overwritten.
    setWindowTitle("Import Filters - " + channelName);
    setAccessibleDescription("Preview of the imported filters before they are applied");
    auto* layout = new QVBoxLayout(this);

    layout->addWidget(Sentence(import.fit.bandForBand
                                   ? "The file names every band: filter n goes to band n."
                                   : "Peaking filters go to the bands in order of frequency; "
                                     "the bands left over are set to 0 dB.",
                               "FilterPreviewPlacement", "How the filters are placed", this));
    layout->addWidget(BandTable(import.fit, this));
    layout->addWidget(Sentence(filters::NotTakenText(import.text), "FilterPreviewNotTaken",
                               "Filters not taken", this));
    layout->addWidget(
        Sentence(filters::PreampText(import.text), "FilterPreviewPreamp", "Preamp note", this));
    layout->addWidget(Sentence(filters::DifferenceText(import.response), "FilterPreviewDifference",
                               "Largest difference", this));
    layout->addWidget(new FilterCurveView(import.response.asked, import.response.taken, this), 1);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* apply = buttons->addButton("Apply", QDialogButtonBox::AcceptRole);
    apply->setObjectName("FilterPreviewApply");
    apply->setAccessibleName("Apply the imported filters");
    QPushButton* cancel = buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
    cancel->setObjectName("FilterPreviewCancel");
    cancel->setAccessibleName("Cancel the import");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(ApplicationZoom::instance().Scaled(QSize(640, 620)).expandedTo(sizeHint()));
}

} // namespace veltra

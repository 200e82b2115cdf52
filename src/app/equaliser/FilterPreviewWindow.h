#pragma once
// The preview of a filter import, shown before anything changes: per band the value the file
// asks for and the value the band will take, the marks, the filters not taken, the preamp, the
// largest difference and both curves. Apply or Cancel closes it; only Apply changes anything,
// and that is the caller's to do on accepted().
#include "filters/FilterImport.h"

#include <QDialog>

namespace veltra {

class FilterPreviewWindow : public QDialog
{
public:
    FilterPreviewWindow(const filters::FilterImport& import, const QString& channelName,
                        QWidget* parent = nullptr);
};

} // namespace veltra

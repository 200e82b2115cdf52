#pragma once
// A private temporary folder for one test, removed when the test ends.
#include <QDir>
#include <QTemporaryDir>
#include <string>

class TempFolder
{
public:
    TempFolder() = default;
    QString path() const { return dir_.path(); }
    std::string file(const std::string& name) const
    {
        return (dir_.path() + "/" + QString::fromStdString(name)).toStdString();
    }

private:
    QTemporaryDir dir_;
};

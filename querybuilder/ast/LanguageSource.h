#pragma once

#include <map>
#include <vector>

#include <QStringList>

// One language: an INI text in the code page of its character set, or in UTF-8 where a value begins with a byte-order
// mark. Section names ignore letter case, keys do not. A text of several lines is kept as Key.0, Key.1 and so on, a
// list as Key.Item0, Key.Item1.
class TvqQBLanguageSource {
public:
    TvqQBLanguageSource(QString languageName, const QByteArray& iniText);

    const QString& LanguageName() const { return languageName_; }
    int Charset() const { return charset_; }
    bool RightToLeft() const { return rightToLeft_; }

    QString ReadString(const QString& section, const QString& key, const QString& defaultText) const;
    // As many lines as there are defaults, which fill in for the missing ones.
    QStringList ReadStrings(const QString& section, const QString& key, QStringList defaults) const;

    // These change the text in memory only.
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteStrings(const QString& section, const QString& key, const QStringList& values);
    void DeleteKey(const QString& section, const QString& key);
    void DeleteStrings(const QString& section, const QString& key);

private:
    struct TLine {
        QString Name;
        QByteArray Value;
    };

    void Parse(const QByteArray& iniText);
    const std::vector<TLine>& Lines(const QString& section) const;
    QString Decode(const QByteArray& value) const;

    QString languageName_;
    std::map<QString, std::vector<TLine>> sections_;
    int charset_ = 1;
    int codePage_ = 1252;
    bool rightToLeft_ = false;
};

#pragma once
// A drop-down list over a client-side copy of a result: each row shows its
// list column and the choice is read back as its key column. The operator
// finds a row by typing the start of its text. Enter and F1-F12 are left to
// the screen, which runs its step machine on them.

#include "forms/C_Global_Form7_DataSet.h"

#include <QComboBox>

namespace rastro::forms {

// Equality of two column values as the lists compare them: null equals only
// null, numbers compare as numbers whatever their width (the query layer
// gives flags as 8-bit integers, counts as 64-bit ones and ids as doubles),
// texts as texts, a number never equals a text.
bool sameFieldValue(const QVariant &a, const QVariant &b);

class TDBLookupComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit TDBLookupComboBox(QWidget *parent = nullptr);

    // Column names, compared ignoring case. Set them before loadFrom.
    void setKeyField(const QString &name) { keyField_ = name; }
    QString keyField() const { return keyField_; }
    void setListField(const QString &name);
    QString listField() const { return listField_; }

    // Copies every row of the open query and lists their texts. The choice
    // stays when its key is among the new rows. Throws db::DbError, leaving
    // the list as it was, when the key or list column is not in the result.
    void loadFrom(db::Query &q);
    // The same with rows already read (the key and list columns among them).
    void loadFrom(TDataSet dados);
    // Keeps the columns, drops the rows and the choice.
    void clearRows();
    const TDataSet &dataSet() const { return data_; }
    int recordCount() const { return data_.RecordCount(); }

    // Null when there is no choice.
    QVariant keyValue() const;
    // The shown text of the choice, empty when none.
    QString text() const;
    // A key not among the rows leaves no choice.
    void setKeyValue(const QVariant &key);
    void clearChoice();
    // A column of the chosen row; null when there is no choice. A column the
    // rows lack throws db::DbError.
    QVariant fieldValue(const QString &field) const;
    // Chooses the first row whose column equals value; false (choice kept)
    // when none does.
    bool locate(const QString &field, const QVariant &value);

    QString searchText() const { return search_; }

    bool isDroppedDown() const;
    // Closes the drop-down; the entry under the cursor becomes the choice.
    void closeUp();
    void showPopup() override;
    void hidePopup() override;

signals:
    // The key of the choice changed (a choice made, lost or replaced).
    void choiceChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int columnOf(const QString &field) const;
    int rowOf(int column, const QVariant &value) const;
    void choose(int row);
    void fillItems();
    void adoptEntryUnderCursor();
    void typeAhead(QChar c);
    void noteChoice();

    TDataSet data_;
    QString keyField_;
    QString listField_;
    QString search_;
    QVariant lastKey_;
    bool filling_ = false;
    // Esc closes the drop-down without taking the entry under the cursor.
    bool cancelled_ = false;
};

// Keys the lists leave to the screen.
bool isScreenKey(int key);

// The character a key press adds to a search text; null for keys that type
// nothing (and for Ctrl/Alt combinations).
QChar searchChar(const QKeyEvent *event);

} // namespace rastro::forms

#ifndef KorOutputQuantitySelectionDialogH
#define KorOutputQuantitySelectionDialogH

#include <QDialog>
#include <QModelIndex>

namespace Ui {
	class KorOutputQuantitySelectionDialog;
}

class KorQuantityTableView;

/*! The quantity picker of the output dialog: the quantity table with the frequently used
	quantities (bold) optionally sorted first. Picking a quantity raises its usage count.
	The caller keeps the dialog, so the check box and the sort order persist between uses.
*/
class KorOutputQuantitySelectionDialog : public QDialog {
	Q_OBJECT
public:
	explicit KorOutputQuantitySelectionDialog(QWidget * parent);
	~KorOutputQuantitySelectionDialog() override;

	/*! Rebuilds the table (counts and list current) and selects the row of the quantity with
		that ID name; the top row when the name is not in the list. Call before running. */
	void setQuantity(const QString & quantityName);
	/*! The ID name of the selected row; raises its usage count. Empty (and no count changed)
		when no row is selected. Call once after the dialog was accepted. */
	QString selectedQuantity();

	/*! The quantity table. */
	KorQuantityTableView * tableView() const;

private slots:
	void on_tableView_doubleClicked(const QModelIndex & index);
	void on_checkBoxShowFrequentlyUsedQuantities_toggled(bool checked);
	void on_buttonBox_helpRequested();

private:
	/*! The ID name in the selected row; empty without selection. */
	QString selectedName() const;
	/*! Selects the first shown row of that quantity, or the top row when there is none. */
	void selectQuantityRow(const QString & quantityName);

	Ui::KorOutputQuantitySelectionDialog *	m_ui;
};

#endif // KorOutputQuantitySelectionDialogH

#ifndef WTXGUI_ClimateTableViewDialogH
#define WTXGUI_ClimateTableViewDialogH

#include <QDialog>

class QDialogButtonBox;
class QToolButton;

namespace WTX {
	class ClimateDataLoader;
}

namespace WTXGUI {

class ClimateDataTableModel;
class ZoomingTableView;

/*! Shows one climate data set as a table to read, correct, copy and paste into. Changes only
	the loader it is given, writes nothing anywhere. */
class ClimateTableViewDialog : public QDialog {
	Q_OBJECT
public:
	explicit ClimateTableViewDialog(QWidget * parent = nullptr);
	~ClimateTableViewDialog() override;

	/*! Shows the loader's data modally (the loader must outlive the call); returns the result. */
	int showClimateData(WTX::ClimateDataLoader & loader);

	/*! The table. */
	ZoomingTableView * tableView() const { return m_ui.tableViewClimateData; }
	/*! The table's model. */
	ClimateDataTableModel * model() const { return m_model; }

private slots:
	void on_toolButtonCopyToClipboard_clicked();

private:
	/*! The form. */
	struct Ui {
		QToolButton *		toolButtonCopyToClipboard = nullptr;
		ZoomingTableView *	tableViewClimateData = nullptr;
		QDialogButtonBox *	buttonBox = nullptr;
	};

	Ui						m_ui;
	ClimateDataTableModel *	m_model;
};

} // namespace WTXGUI

#endif // WTXGUI_ClimateTableViewDialogH

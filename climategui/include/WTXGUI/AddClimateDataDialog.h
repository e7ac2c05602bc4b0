#ifndef WTXGUI_AddClimateDataDialogH
#define WTXGUI_AddClimateDataDialogH

#include <QDialog>
#include <QHash>
#include <QItemSelection>
#include <QNetworkReply>

#include "WTXGUI/ClimateGuiSettings.h"
#include "WTXGUI/StationInformation.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeView;

namespace WTXGUI {

class AddClimateFileWidget;
class ClimateItemDelegate;
class ClimateTreeModelRemote;
class RemoteClimateAccess;

/*! Adds climate stations to the user climate database: downloaded from the remote catalogue
	("Remote" tab) or taken from a local climate file ("File" tab). Every stored station is
	reported with addStation(); the dialog stays open until "Cancel". An existing station file
	is never overwritten.
*/
class AddClimateDataDialog : public QDialog {
	Q_OBJECT
public:
	AddClimateDataDialog(ClimateGuiSettings settings, QWidget * parent = nullptr);
	~AddClimateDataDialog() override;

	/*! Shows the catalogue in the remote tree. */
	void setCatalogue(const QString & catalogue, QWidget * progressParent);
	/*! Enables or disables the "Remote" tab (disabled when there is no catalogue to download from);
		the "File" tab stays current. */
	void setRemoteTabEnabled(bool enabled);

	/*! The form. */
	struct Ui {
		QTabWidget *			tabWidget = nullptr;
		QTreeView *				treeViewRemote = nullptr;
		AddClimateFileWidget *	widgetAddFromFile = nullptr;
		QGroupBox *				groupBoxData = nullptr;
		QLabel *				labelMeanTemperature = nullptr;
		QLabel *				labelRainSum = nullptr;
		QLineEdit *				lineEditSelectedFile = nullptr;
		QPushButton *			pushButtonAdd = nullptr;
		QPushButton *			pushButtonCancel = nullptr;
	};
	const Ui & ui() const { return m_ui; }
	ClimateTreeModelRemote * remoteModel() const { return m_remoteModel; }

signals:
	/*! The station picked in the remote tree, or null. */
	void stationSelected(const WTXGUI::StationInformation * station);
	/*! A station that was stored in the user climate database. */
	void addStation(WTXGUI::StationInformation station);

private slots:
	void onSelectedRemote(const QItemSelection & selected, const QItemSelection & deselected);
	void onSelectedFile(QString file);
	void on_pushButtonAdd_clicked();
	void requestFinished();
	void requestError(QNetworkReply::NetworkError code);
	void on_tabWidget_currentChanged(int index);

private:
	void addFromFile();
	void addFromRemote();
	/*! The station of the first selected index of the remote tree, or null. */
	const StationInformation * selectedRemoteStation() const;
	/*! The target file of a remote station; empty (and a message shown) when it cannot be used. */
	QString remoteTarget(const StationInformation & station, QStringList & categories);
	void refuseName(const QString & text);

	Ui									m_ui;
	ClimateItemDelegate *				m_delegate;
	ClimateGuiSettings					m_settings;
	RemoteClimateAccess *				m_access;
	ClimateTreeModelRemote *			m_remoteModel = nullptr;
	/*! Station of each running download. */
	QHash<QNetworkReply *, StationInformation>	m_requests;
};

} // namespace WTXGUI

#endif // WTXGUI_AddClimateDataDialogH

#ifndef WTXGUI_ClimateTreeSelectorH
#define WTXGUI_ClimateTreeSelectorH

#include <QItemSelection>
#include <QNetworkReply>
#include <QWidget>

#include <ZEK/Path.h>

#include "WTXGUI/ClimateGuiSettings.h"
#include "WTXGUI/StationInformation.h"

class QCheckBox;
class QToolButton;
class QTreeView;

namespace WTXGUI {

class ClimateItemDelegate;
class ClimateTreeModelDatabase;
class RemoteClimateAccess;

/*! Picks a climate station from the standard and the user climate database: a tree with quantity
	markers, filters for required quantities, a table view of the selected station's data and the
	entry to the remote catalogue (adding stations to the user database). Every change of the
	selection is reported with climateSelected().
*/
class ClimateTreeSelector : public QWidget {
	Q_OBJECT
public:
	explicit ClimateTreeSelector(QWidget * parent = nullptr);
	~ClimateTreeSelector() override;

	/*! Takes the settings: rescans the local databases and requests the remote catalogue. */
	void setSettings(ClimateGuiSettings settings);
	/*! A copy of the first selected station; the empty record when nothing or a group is selected. */
	StationInformation selectedClimate() const;
	/*! Selects the first station of that name; false when none. */
	bool selectClimateByName(const QString & name);
	/*! Selects the station of that file; false (selection kept) when the tree does not list it. */
	bool selectClimateFile(const ZEK::Path & file);
	/*! True when the tree lists a station of that file. */
	bool containsClimateFile(const ZEK::Path & file) const;

	/*! The form. */
	struct Ui {
		QToolButton *	toolButtonExpandAll = nullptr;
		QToolButton *	toolButtonCollapsAll = nullptr;
		QCheckBox *		checkBoxShortwaveRadiation = nullptr;
		QCheckBox *		checkBoxLongwaveRadiation = nullptr;
		QCheckBox *		checkBoxRain = nullptr;
		QToolButton *	toolButtonTableView = nullptr;
		QToolButton *	toolButtonAddClimateFile = nullptr;
		QTreeView *		treeView = nullptr;
	};
	const Ui & ui() const { return m_ui; }
	ClimateTreeModelDatabase * model() const { return m_model; }
	/*! The text of the last catalogue reply. */
	const QString & catalogue() const { return m_catalogue; }

signals:
	void climateSelected(WTXGUI::StationInformation climate);

public slots:
	void updateData();
	void updateFilterFlags();

private slots:
	void on_toolButtonExpandAll_clicked();
	void on_toolButtonCollapsAll_clicked();
	void onClimateSelectionChanged(const QItemSelection & selected, const QItemSelection & deselected);
	void on_toolButtonAddClimateFile_clicked();
	void requestFinished();
	void requestError(QNetworkReply::NetworkError code);
	void onAddStationToUserDatabase(WTXGUI::StationInformation station);
	void on_toolButtonTableView_clicked();

private:
	bool selectIndex(const QModelIndex & index);
	void recordExpansion(const QModelIndex & parent, QList<QStringList> & record, const QStringList & path) const;
	void restoreExpansion(const QModelIndex & parent, const QList<QStringList> & record, const QStringList & path);

	Ui							m_ui;
	ClimateGuiSettings			m_settings;
	QString						m_catalogue;
	ClimateTreeModelDatabase *	m_model;
	ClimateItemDelegate *		m_delegate = nullptr;
	RemoteClimateAccess *		m_access;
};

} // namespace WTXGUI

#endif // WTXGUI_ClimateTreeSelectorH

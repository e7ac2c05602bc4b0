#ifndef WTXGUI_ClimateTreeModelRemoteH
#define WTXGUI_ClimateTreeModelRemoteH

#include <memory>
#include <vector>

#include <QAbstractItemModel>

#include "WTXGUI/ClimateGuiSettings.h"
#include "WTXGUI/ClimateTreeModelRemoteItem.h"
#include "WTXGUI/StationInformation.h"

class QWidget;

namespace WTXGUI {

/*! The stations of the remote climate catalogue as a tree: continent, country, province, city,
	station. Column 0 of a station carries its quantity markers, column 1 its name. */
class ClimateTreeModelRemote : public QAbstractItemModel {
	Q_OBJECT
public:
	ClimateTreeModelRemote(const ClimateGuiSettings & settings, QObject * parent = nullptr);
	~ClimateTreeModelRemote() override;

	QModelIndex index(int row, int column, const QModelIndex & parent = QModelIndex()) const override;
	QModelIndex parent(const QModelIndex & index) const override;
	int rowCount(const QModelIndex & parent = QModelIndex()) const override;
	int columnCount(const QModelIndex & parent = QModelIndex()) const override;
	QVariant data(const QModelIndex & index, int role = Qt::DisplayRole) const override;
	QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
	Qt::ItemFlags flags(const QModelIndex & index) const override;

	/*! Rebuilds the model from the catalogue text (a JSON array of station objects). */
	void setCatalogue(const QString & catalogue, QWidget * progressParent);
	/*! The record of a station item; null for groups and invalid indexes. */
	const StationInformation * stationInformation(const QModelIndex & index) const;
	/*! Translated continent name of an id 0-7; empty for other ids. */
	static QString continentName(int continent);

private:
	typedef std::shared_ptr<ClimateTreeModelRemoteItem> ItemPtr;
	ClimateTreeModelRemoteItem * item(const QModelIndex & index) const;

	std::vector<StationInformation>	m_stations;
	ClimateGuiSettings				m_settings;
	ItemPtr							m_root;
};

} // namespace WTXGUI

#endif // WTXGUI_ClimateTreeModelRemoteH

#ifndef WTXGUI_ClimateTreeModelRemoteH
#define WTXGUI_ClimateTreeModelRemoteH

#include <memory>
#include <vector>


#include "WTXGUI/ClimateGuiSettings.h"
#include "WTXGUI/ClimateStationTreeModel.h"
#include "WTXGUI/ClimateTreeModelRemoteItem.h"
#include "WTXGUI/StationInformation.h"

class QWidget;

namespace WTXGUI {

/*! The stations of the remote climate catalogue as a tree: continent, country, province, city,
	station. Column 0 of a station carries its quantity markers, column 1 its name. */
class ClimateTreeModelRemote : public ClimateStationTreeModel {
	Q_OBJECT
public:
	ClimateTreeModelRemote(const ClimateGuiSettings & settings, QObject * parent = nullptr);
	~ClimateTreeModelRemote() override;

	QVariant data(const QModelIndex & index, int role = Qt::DisplayRole) const override;
	QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
	Qt::ItemFlags flags(const QModelIndex & index) const override;

	/*! Rebuilds the model from the catalogue text (a JSON array of station objects). */
	void setCatalogue(const QString & catalogue, QWidget * progressParent);
	/*! Translated continent name of an id 0-7; empty for other ids. */
	static QString continentName(int continent);

private:

	ClimateGuiSettings				m_settings;
};

} // namespace WTXGUI

#endif // WTXGUI_ClimateTreeModelRemoteH

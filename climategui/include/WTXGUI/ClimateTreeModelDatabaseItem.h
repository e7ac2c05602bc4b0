#ifndef WTXGUI_ClimateTreeModelDatabaseItemH
#define WTXGUI_ClimateTreeModelDatabaseItemH

#include <memory>
#include <vector>

#include <QString>

namespace WTXGUI {

/*! One node of a station tree: the root, a group or a station. Owns its children; the link to
	the parent is weak. */
class ClimateTreeModelDatabaseItem {
public:
	ClimateTreeModelDatabaseItem(const QString & name, bool isGroup, int stationIndex,
		const std::shared_ptr<ClimateTreeModelDatabaseItem> & parent) :
		m_parent(parent), m_name(name), m_isGroup(isGroup), m_stationIndex(stationIndex)
	{}

	/*! Position of this item among its parent's children; 0 for the root. */
	int row() const {
		std::shared_ptr<ClimateTreeModelDatabaseItem> p = m_parent.lock();
		if (!p)
			return 0;
		for (size_t i = 0; i < p->m_children.size(); ++i)
			if (p->m_children[i].get() == this)
				return static_cast<int>(i);
		return 0;
	}

	/*! Children in the order of creation. */
	std::vector<std::shared_ptr<ClimateTreeModelDatabaseItem> >	m_children;
	/*! The parent; empty for the root. */
	std::weak_ptr<ClimateTreeModelDatabaseItem>					m_parent;
	/*! Group name, station name or "World" for the root. */
	QString														m_name;
	/*! True for the root and the groups. */
	bool														m_isGroup;
	/*! Index of the station record; -1 for the root and the groups. */
	int															m_stationIndex;
};

} // namespace WTXGUI

#endif // WTXGUI_ClimateTreeModelDatabaseItemH

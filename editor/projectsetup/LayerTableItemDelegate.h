#ifndef LayerTableItemDelegateH
#define LayerTableItemDelegateH

#include <vector>

#include <QItemDelegate>

#include <KORVINA/MaterialReference.h>

#include "KorWizardSeed.h"

/*! Editors of the layer table of the wizard's geometry page: a spin box for the thickness
	(column 0) and a combo box of the material references (column 1). Row i edits layer i.
*/
class LayerTableItemDelegate : public QItemDelegate {
public:
	/*! Smallest layer thickness in m: zero-width cells break the grid. */
	static constexpr double MIN_THICKNESS = 0.001;

	/*! Both lists are owned by the page and outlive the delegate. */
	LayerTableItemDelegate(const std::vector<KORVINA::MaterialReference> * materials,
						   std::vector<KorWizardSeedLayer> * layers, QObject * parent);

	QWidget * createEditor(QWidget * parent, const QStyleOptionViewItem & option,
						   const QModelIndex & index) const override;
	void setEditorData(QWidget * editor, const QModelIndex & index) const override;
	void setModelData(QWidget * editor, QAbstractItemModel * model, const QModelIndex & index) const override;

private:
	const std::vector<KORVINA::MaterialReference> *	m_materials;
	std::vector<KorWizardSeedLayer> *				m_layers;
};

#endif // LayerTableItemDelegateH

#ifndef KorVOCMaterialMappingDelegateH
#define KorVOCMaterialMappingDelegateH

#include <QItemDelegate>

namespace EMIX {
	class PollutantModule;
}

/*! Edits the mapping cell of a project material: a combo box with the VOC-tight choice, "Air"
	and the database materials that have an entry for the selected VOC. The items carry the value
	to store as data (nothing for VOC-tight), so that a translated label never changes it. */
class KorVOCMaterialMappingDelegate : public QItemDelegate {
	Q_OBJECT
public:
	KorVOCMaterialMappingDelegate(QObject * parent, const EMIX::PollutantModule * pollutantModule);

	QWidget * createEditor(QWidget * parent, const QStyleOptionViewItem & option,
		const QModelIndex & index) const override;
	void setEditorData(QWidget * editor, const QModelIndex & index) const override;
	void setModelData(QWidget * editor, QAbstractItemModel * model, const QModelIndex & index) const override;

	/*! Label of a material without VOC transport and storage. */
	static QString vocTightLabel();
	/*! Label of the air mapping. */
	static QString airLabel();

	/*! The selected VOC. */
	QString							m_vocId;

private:
	const EMIX::PollutantModule *	m_pollutantModule;
};

#endif // KorVOCMaterialMappingDelegateH

#ifndef KorInterfaceEditWidgetIndoorH
#define KorInterfaceEditWidgetIndoorH

#include <vector>

#include "KorInterfaceEditWidgetBase.h"

namespace Ui {
	class KorInterfaceEditWidgetIndoor;
}

/*! The indoor page of the interface editor: a preset list of the standard indoor climate models,
	the description of the selected model and one editor page per model family. The page writes
	the interface type, the ambient side and the model selector, then lets the shown editor
	store its inputs. */
class KorInterfaceEditWidgetIndoor : public KorInterfaceEditWidgetBase {
	Q_OBJECT
public:
	explicit KorInterfaceEditWidgetIndoor(QWidget * parent = nullptr);
	~KorInterfaceEditWidgetIndoor() override;

	void populateUi(const KORVINA::Interface & iface) override;
	void storeInterface(KORVINA::Interface & iface) override;
	bool checkInput() override;

private slots:
	void on_comboBoxIndoorPresets_currentIndexChanged(int index);

private:
	/*! The selected model (item data of the current preset). */
	int selectedPreset() const;
	/*! The editor that stores and checks the indoor model (null for none). */
	KorInterfaceEditWidgetBase * editorOf(int climateTypeIndoor) const;

	Ui::KorInterfaceEditWidgetIndoor *	m_ui;
	/*! The interface last given to populateUi() (not owned). */
	const KORVINA::Interface *			m_interface = nullptr;
	/*! Stack page of each indoor model. */
	std::vector<QWidget *>				m_pages;
	/*! True while populateUi() selects the stored model: the editors keep what they show. */
	bool								m_populating = false;
};

#endif // KorInterfaceEditWidgetIndoorH

#ifndef KorInterfaceEditWidgetOutdoorH
#define KorInterfaceEditWidgetOutdoorH

#include "KorInterfaceEditWidgetBase.h"

namespace Ui {
	class KorInterfaceEditWidgetOutdoor;
}

/*! The outdoor page of the interface editor: a preset list of the standard outdoor climate models,
	the description of the selected model and one editor page per model family. The page writes
	the ambient side and the model selector (the type stays the dialog's), then lets the shown
	editor store its inputs. The user-data and ASHRAE 160 editors keep their edits when the
	preset changes. */
class KorInterfaceEditWidgetOutdoor : public KorInterfaceEditWidgetBase {
	Q_OBJECT
public:
	explicit KorInterfaceEditWidgetOutdoor(QWidget * parent = nullptr);
	~KorInterfaceEditWidgetOutdoor() override;

	void populateUi(const KORVINA::Interface & iface) override;
	void storeInterface(KORVINA::Interface & iface) override;
	bool checkInput() override;

private slots:
	void on_comboBoxOutdoorPresets_currentIndexChanged(int index);

private:
	/*! The selected model (item data of the current preset). */
	int selectedPreset() const;
	/*! The editor that stores and checks the outdoor model (null for none). */
	KorInterfaceEditWidgetBase * editorOf(int climateTypeOutdoor) const;

	Ui::KorInterfaceEditWidgetOutdoor *	m_ui;
	/*! The interface last given to populateUi() (not owned). */
	const KORVINA::Interface *			m_interface = nullptr;
};

#endif // KorInterfaceEditWidgetOutdoorH

#include "Kor3DPlacement.h"

void Kor3DPlacement::setTranslation(const QVector3D & translation) {
	m_translation = translation;
	m_stale = true;
}


void Kor3DPlacement::setRotation(const QQuaternion & rotation) {
	m_rotation = rotation;
	m_stale = true;
}


void Kor3DPlacement::setScale(const QVector3D & scale) {
	m_scale = scale;
	m_stale = true;
}


void Kor3DPlacement::reset() {
	*this = Kor3DPlacement();
}


const QMatrix4x4 & Kor3DPlacement::matrix() {
	if (m_stale) {
		m_matrix.setToIdentity();
		m_matrix.translate(m_translation);
		m_matrix.rotate(m_rotation);
		m_matrix.scale(m_scale);
		m_stale = false;
	}
	return m_matrix;
}


const QMatrix4x4 & Kor3DPlacement::viewMatrix() {
	if (m_stale) {
		m_matrix.setToIdentity();
		m_matrix.rotate(m_rotation.conjugated());
		m_matrix.translate(-m_translation);
		m_stale = false;
	}
	return m_matrix;
}

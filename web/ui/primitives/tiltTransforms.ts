// Pure transform texts of the 3-D tilt card.

export interface Rect {
  left: number;
  top: number;
  width: number;
  height: number;
}

/** Turns the box towards the pointer: 1 degree per 25 px off its centre. */
export function tiltTransform(pointerX: number, pointerY: number, box: Rect): string {
  const a = (pointerX - box.left - box.width / 2) / 25;
  const b = (pointerY - box.top - box.height / 2) / 25;
  return `rotateY(${a}deg) rotateX(${-b}deg)`;
}

export const FLAT_TILT = "rotateY(0deg) rotateX(0deg)";

export interface ItemOffsets {
  translateX: number;
  translateY: number;
  translateZ: number;
  rotateX: number;
  rotateY: number;
  rotateZ: number;
}

export function itemTransform(o: ItemOffsets): string {
  return (
    `translateX(${o.translateX}px) translateY(${o.translateY}px) translateZ(${o.translateZ}px) ` +
    `rotateX(${o.rotateX}deg) rotateY(${o.rotateY}deg) rotateZ(${o.rotateZ}deg)`
  );
}

export const RESTING_ITEM: ItemOffsets = {
  translateX: 0,
  translateY: 0,
  translateZ: 0,
  rotateX: 0,
  rotateY: 0,
  rotateZ: 0,
};

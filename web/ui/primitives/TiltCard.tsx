import {
  useEffect,
  useRef,
  useState,
  type ComponentPropsWithoutRef,
  type ElementType,
  type MouseEvent,
  type ReactNode,
} from "react";
import { mergeClasses } from "../mergeClasses";
import { MouseEnterContext, useMouseEnter } from "./mouseEnterContext";
import { FLAT_TILT, RESTING_ITEM, itemTransform, tiltTransform } from "./tiltTransforms";

// Transforms are written to the elements directly so that pointer moves do
// not re-render the card.

export interface TiltCardContainerProps {
  children?: ReactNode;
  className?: string;
  containerClassName?: string;
}

export function TiltCardContainer({ children, className, containerClassName }: TiltCardContainerProps) {
  const boxRef = useRef<HTMLDivElement>(null);
  const mouseEnter = useState(false);
  const [, setIsMouseEntered] = mouseEnter;

  function handleMouseMove(event: MouseEvent<HTMLDivElement>) {
    const box = boxRef.current;
    if (!box) return;
    box.style.transform = tiltTransform(event.clientX, event.clientY, box.getBoundingClientRect());
  }

  function handleMouseLeave() {
    setIsMouseEntered(false);
    if (boxRef.current) boxRef.current.style.transform = FLAT_TILT;
  }

  return (
    <MouseEnterContext.Provider value={mouseEnter}>
      <div
        className={mergeClasses("py-4 flex items-center justify-center", containerClassName)}
        style={{ perspective: "1000px" }}
      >
        <div
          ref={boxRef}
          className={mergeClasses(
            "flex items-center justify-center relative transition-all duration-200 ease-linear",
            className,
          )}
          style={{ transformStyle: "preserve-3d" }}
          onMouseEnter={() => setIsMouseEntered(true)}
          onMouseMove={handleMouseMove}
          onMouseLeave={handleMouseLeave}
        >
          {children}
        </div>
      </div>
    </MouseEnterContext.Provider>
  );
}

/** Other props of a div (drag and drop handlers, say) go onto the body. */
export type TiltCardBodyProps = ComponentPropsWithoutRef<"div">;

export function TiltCardBody({ children, className, ...rest }: TiltCardBodyProps) {
  return (
    <div
      className={mergeClasses(
        "h-auto w-auto [transform-style:preserve-3d] [&>*]:[transform-style:preserve-3d]",
        className,
      )}
      {...rest}
    >
      {children}
    </div>
  );
}

export type TiltCardItemProps<T extends ElementType = "div"> = {
  as?: T;
  children?: ReactNode;
  className?: string;
  translateX?: number;
  translateY?: number;
  translateZ?: number;
  rotateX?: number;
  rotateY?: number;
  rotateZ?: number;
} & Omit<ComponentPropsWithoutRef<T>, "as" | "children" | "className">;

export function TiltCardItem<T extends ElementType = "div">({
  as,
  children,
  className,
  translateX = 0,
  translateY = 0,
  translateZ = 0,
  rotateX = 0,
  rotateY = 0,
  rotateZ = 0,
  ...rest
}: TiltCardItemProps<T>) {
  const Element: ElementType = as ?? "div";
  const itemRef = useRef<HTMLElement>(null);
  const [isMouseEntered] = useMouseEnter();

  // Only entering and leaving move the item; a prop change while the pointer
  // stays over the card shows at the next enter or leave.
  useEffect(() => {
    const item = itemRef.current;
    if (!item) return;
    item.style.transform = itemTransform(
      isMouseEntered ? { translateX, translateY, translateZ, rotateX, rotateY, rotateZ } : RESTING_ITEM,
    );
  }, [isMouseEntered]);

  return (
    <Element ref={itemRef} className={mergeClasses("w-fit transition duration-200 ease-linear", className)} {...rest}>
      {children}
    </Element>
  );
}

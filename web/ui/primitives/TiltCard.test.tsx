import { fireEvent, render, screen } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { TiltCardBody, TiltCardContainer, TiltCardItem } from "./TiltCard";

describe("tilt card", () => {
  it("lifts its items while the pointer is over the card and lays them flat when it leaves", () => {
    render(
      <TiltCardContainer className="card">
        <TiltCardBody>
          <TiltCardItem as="h3" translateZ={20} className="title">
            Title
          </TiltCardItem>
        </TiltCardBody>
      </TiltCardContainer>,
    );
    const item = screen.getByRole("heading", { name: "Title" });
    const box = item.closest(".card") as HTMLElement;
    const resting = "translateX(0px) translateY(0px) translateZ(0px) rotateX(0deg) rotateY(0deg) rotateZ(0deg)";
    expect(item.style.transform).toBe(resting);

    fireEvent.mouseEnter(box);
    expect(item.style.transform).toBe(
      "translateX(0px) translateY(0px) translateZ(20px) rotateX(0deg) rotateY(0deg) rotateZ(0deg)",
    );

    fireEvent.mouseLeave(box);
    expect(item.style.transform).toBe(resting);
    expect(box.style.transform).toBe("rotateY(0deg) rotateX(0deg)");
  });
});

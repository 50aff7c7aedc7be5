-- The same program as arrays_top.vbs, in the chunk's own variables; the capacity doubles
-- like the ReDim Preserve calls.
local n = tonumber(arg[1])
local values = {[0] = 0}
local upper = 0
for i = 0, n - 1 do
  if i > upper then
    upper = upper * 2 + 1
  end
  values[i] = (i * 7) % 1000
end
local total = 0
for pass = 1, 5 do
  for i = 0, n - 1 do
    total = (total + values[i] * pass) % 1000003
  end
end
print(total .. " " .. upper)

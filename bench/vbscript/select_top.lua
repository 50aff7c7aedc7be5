-- The same program as select_top.vbs, in the chunk's own variables.
local n = tonumber(arg[1])
local a, b, c, d = 0, 0, 0, 0
for i = 1, n do
  local k = i % 5
  if k == 0 then
    a = a + 1
  elseif k == 1 or k == 2 then
    b = b + i % 3
  elseif k == 3 then
    c = c + 2
  else
    d = d + 1
  end
end
print(a .. " " .. b .. " " .. c .. " " .. d)
